// The mail server peer for tests: aiosmtpd (tests/support/smtp_peer.py) in a process of its
// own on a free port of 127.0.0.1, with STARTTLS (or TLS from the start, or none) on a test
// certificate and a login, the application's mail client trusting the test CA while it
// lives. What it does with a recipient (accept, refuse with 550, answer 451, keep the
// message and drop the connection or never answer) is set by rules; what it took is read
// back byte for byte.
#pragma once

#include "net/MailClient.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

enum class SmtpTls { StartTls, Implicit, None };

class SmtpPeer {
public:
    static constexpr const char* kUser = "bus07@zivo.test";
    static constexpr const char* kPassword = "Mail-Geheim-4711";

    // certificate: "server", "untrusted-server", "expired-server" or "wrong-name-server".
    explicit SmtpPeer(const std::string& folder, SmtpTls tls = SmtpTls::StartTls,
                      const std::string& certificate = "server");
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    int Port() const { return port_; }
    // The peer as the mail client reaches it, logging in with kUser and kPassword.
    MailServer Server() const;
    // Settings' section Mail names this peer, with the sender.
    void UseInSettings(const std::string& sender = "bus07@zivo-groothandel.nl") const;

    // Replaces the rules: (address or "*", mode), the first match counting; no match accepts.
    // Modes: accept, refuse, tempfail, drop, stall, hang.
    void Rules(const std::vector<std::pair<std::string, std::string>>& rules) const;
    // The messages taken (or kept before a drop), in order, byte for byte.
    std::vector<std::string> Received() const;
    // The envelope recipients of the n-th message (from 1).
    std::string RecipientsOf(int n) const;
    // Stops the server process; its port is then closed.
    void Stop();

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};
