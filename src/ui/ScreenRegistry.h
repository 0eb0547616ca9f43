// Which dialog shows which screen, so that the core's Person().ShowModal(screen) opens it.
// A dialog that is destroyed drops out by itself: the registry never hands out a dead one.
#pragma once

#include "base/PersonPort.h"

class QDialog;

void RegisterScreen(Screen screen, QDialog* dialog);
// The dialog registered for the screen; null when none is, or it was destroyed.
QDialog* ScreenFor(Screen screen);

// A screen that works on state its caller keeps (ShowModal's state): given before it is
// shown, taken back (null) after it closed.
class ScreenWithState {
public:
    virtual void Attach(ModalState* state) = 0;

protected:
    ~ScreenWithState() = default;
};
