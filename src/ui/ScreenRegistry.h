// Which dialog shows which screen, so that the core's Person().ShowModal(screen) opens it.
// A dialog that is destroyed drops out by itself: the registry never hands out a dead one.
#pragma once

#include "base/PersonPort.h"

#include <functional>

class QDialog;

void RegisterScreen(Screen screen, QDialog* dialog);
// The dialog registered for the screen; null when none is, or it was destroyed. A screen
// whose making was put off is made first.
QDialog* ScreenFor(Screen screen);

// Puts off making a screen: make (which registers it) runs once, at the first
// ScreenFor(screen) or at MakePutOffScreens, whichever comes first.
void PutOffScreen(Screen screen, std::function<void()> make);
// Makes every screen put off and not made yet, in the order they were put off.
void MakePutOffScreens();

// A screen that works on state its caller keeps (ShowModal's state): given before it is
// shown, taken back (null) after it closed.
class ScreenWithState {
public:
    virtual void Attach(ModalState* state) = 0;

protected:
    ~ScreenWithState() = default;
};
