// The main menu's logic: the start-up sequence that runs when the main window is first
// shown, and the guards in front of the four screens its buttons open.
#pragma once

#include "base/PersonPort.h"

#include <string>

// Loads the settings, removes the temporary files a crash left, connects (telling the
// person when that fails), creates today's day log when missing, says that no customer is
// selected and resumes the customer of an order left open. Without a connection there is
// nothing to resume: the selection is only cleared, so that the connection message stays
// the one message of the start.
void StartMainMenu();

// Opens the screen modally unless a guard refuses: no valid personnel number (-1) for
// every screen, then no selected customer for every screen but the management screen and
// the route, where a customer is chosen, and the outbox.
void OpenFromMainMenu(Screen screen);

// The outbox button's caption: "Uitgaand (3)" with the count of what has not left the van,
// "Uitgaand" when nothing waits or the store cannot be read.
std::string OutboxButtonCaption();

// Whether the web shop is not set up yet ("Domein", "Username" or "Token" empty): the
// settings screen then opens by itself once the main menu shows.
bool WebShopSettingsMissing();
