// What the outbox and its background sender share about a queued mail: the states of
// uitgaandemail.status and the folder of the message files.
#pragma once

#include <string>

namespace mailstate {
inline constexpr const char* kWaiting = "wacht";
inline constexpr const char* kClaimed = "bezig";  // a sender has it; nothing of it went out yet
inline constexpr const char* kDataOut = "data";   // its data are going out
inline constexpr const char* kUnknown = "onbekend";
inline constexpr const char* kRefused = "geweigerd";
inline constexpr const char* kSent = "verstuurd";
}  // namespace mailstate

// exeFolder/bestel/uitgaand: the message files, one for each queued mail.
inline std::string OutboxFolderIn(const std::string& exeFolder) { return exeFolder + "/bestel/uitgaand"; }

// "E-mail aan <to> <what>: <subject>", the form of every day-log line about a mail.
inline std::string MailLogLine(const std::string& to, const std::string& what, const std::string& subject) {
    return "E-mail aan " + to + " " + what + ": " + subject;
}
