// Work that a window does not need for its first picture: it runs just after that window has
// been painted for the first time, so that the window is on the screen as early as it can be.
#pragma once

#include <functional>

class QWidget;

// Runs work once, queued behind the window's first paint (not at all if the window is
// destroyed before it is painted).
void AfterFirstPaint(QWidget* window, std::function<void()> work);
