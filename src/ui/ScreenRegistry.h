// Which dialog shows which screen, so that the core's Person().ShowModal(screen) opens it.
#pragma once

#include "base/PersonPort.h"

class QDialog;

void RegisterScreen(Screen screen, QDialog* dialog);
QDialog* ScreenFor(Screen screen);
