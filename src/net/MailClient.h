// Mail over SMTP through libcurl, always encrypted: port 465 speaks TLS from the first
// byte, any other port must offer STARTTLS, or nothing is sent. The certificate chain and
// host name are verified as for the web shop; nothing turns that off. The password goes
// to the mail server only, never into a text of this unit.
#pragma once

#include "net/NoAnswer.h"

#include <chrono>
#include <functional>
#include <string>

inline constexpr int kImplicitTlsPort = 465;

struct MailServer {
    std::string host;
    int port = 587;
    // TLS from the first byte (smtps); otherwise STARTTLS, required.
    bool implicitTls = false;
    std::string user;  // no login when empty
    std::string password;
    // Connecting, and every reply of the server, must come within this time.
    std::chrono::seconds timeout{60};
    // Called often while the client waits (on the screen's thread: keep it painted).
    std::function<void()> whileWaiting;
    // Polled while the client waits; true ends the attempt as soon as possible.
    std::function<bool()> stopRequested;
};

// The server at host and port, TLS from the start on port 465.
MailServer MailServerAt(const std::string& host, int port, const std::string& user, const std::string& password);

// Tests: every mail connection trusts the certificates of this CA file instead of the
// system's ("" gives the system's back). Verification itself cannot be turned off.
void TrustOnlyMailCaFile(const std::string& caFile);

// Whether the name can stand as the host of the server's address: letters, digits, '-'
// and '.', nothing that could change the address it is put into.
bool IsMailHostName(const std::string& host);

// What one attempt came to.
struct MailOutcome {
    bool ok = false;  // the login passed (a check), or the server took the message
    NoAnswer noAnswer = NoAnswer::None;
    bool noStartTls = false;    // the server offers no STARTTLS
    bool loginRefused = false;  // the server refused user or password
    // Bytes of the message went out: from here on the server may have it.
    bool dataSent = false;
    // The server's reply to the message itself came (after its data): replyCode is its code.
    bool finalReply = false;
    // The reply that tells: to the message, else the first refusal, else the last; its
    // lines joined by a blank. Code 0 when none came.
    int replyCode = 0;
    std::string reply;
    std::string error;  // libcurl's words when the attempt failed
};

// Connects, starts TLS and logs in, then says goodbye: nothing is sent.
MailOutcome CheckMailServer(const MailServer& server);

// Sends the message (complete, CR LF lines) from one address to one. beforeData runs once,
// just before the first byte of the message goes out; when it returns false the attempt
// ends there and nothing of the message is sent.
MailOutcome SendMail(const MailServer& server, const std::string& from, const std::string& to,
                     const std::string& message, const std::function<bool()>& beforeData);

// One line for the person or the day log on what went wrong (empty when ok), with the
// server's own reply where it gave one.
std::string MailFailureLine(const MailOutcome& outcome, const MailServer& server);
