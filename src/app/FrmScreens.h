// Creates every screen of the application once, for the whole run: the main menu first,
// then each other screen as its child (so that only the main window has a task-bar entry).
// Each screen registers itself, so that Person().ShowModal(screen) opens it.
// REQUIRES: DMsales exists (screens bind their grids to its lists).
#pragma once

#include "app/FrmZIVOSales.h"

#include <memory>

std::unique_ptr<TFormZIVOSales> CreateScreens();
// The program's start: every screen but the main menu is put off (ui/ScreenRegistry.h), to
// be made as a child of the main menu when first asked for or by MakePutOffScreens.
void PutOffOtherScreens(TFormZIVOSales* mainMenu);
