// The "E-mail instellingen" screen's logic: the values of section Mail of the settings
// file, "Test e-mail" (connect, start TLS, log in, and one line on what happened; nothing
// is sent and the password is never shown) and OK, which saves them at once.
#pragma once

#include "context/Settings.h"

#include <string>

struct MailValues {
    std::string server;
    int port = kDefaultMailPort;
    std::string user;
    std::string password;
    std::string sender;
    bool mailSignedDeliveryNote = false;
};

MailValues MailValuesOf(const TSettings& settings);

// The one line "Test e-mail" tells.
std::string CheckMailValues(const MailValues& values);

// "Test e-mail": tells the line and writes it in the day log.
void TestMail(const MailValues& values);

// OK: a sender that is not an address is refused (false, told); otherwise the values go
// into the settings file, every other key as it was, and into use, and the mails that
// wait are sent.
bool SaveMailSettings(const MailValues& values);
