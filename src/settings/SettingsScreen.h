// The settings screen's logic: the texts it shows when it opens and its OK. The screen
// loads the settings itself (LoadSettings), shows them, and hands the edited values back.
#pragma once

#include "context/Settings.h"

#include <string>

// "Versienr " and the four numbers of this build's version, "1.0.0.1".
std::string VersionLabelText();
// "Hoogste APN in de lijst is " and the highest article number (0 for an empty list).
std::string HighestApnText();
// "Hoogste klantnummer in de lijst is " and the highest customer number.
std::string HighestCustomerText();

// Saves the edited values, loads them back so that they are in use, and connects with
// them (telling the person when that fails). True when connected.
bool ConfirmSettings(const TSettings& edited);

// After an OK that follows a passed "Test verbinding": asks "Nu artikelen en klanten
// ophalen?" and on Yes runs "Sync lijsten".
void OfferFirstDownload();

// The printer list's first entry: the system's default printer, whichever it is then.
inline constexpr const char* kDefaultPrinterText = "Standaardprinter";
// After "Testafdruk": that it went to the printer, or why it did not.
void TellTestPage(const std::string& whyNot);
