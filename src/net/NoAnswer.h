// What the web client and the mail client share of libcurl: its start, why a request got
// no answer as far as the network and TLS layers tell, and how a refused certificate is
// worded.
#pragma once

#include <curl/curl.h>
#include <optional>
#include <string>

// Starts libcurl once for the process. SSLKEYLOGFILE is dropped first: libcurl reads it
// when it starts and would then write the TLS secrets, and with them the web token and
// the mail password, to that file.
void StartLibcurlOnce();

enum class NoAnswer {
    None,                    // an answer came
    UnknownHost,             // the host name is not known
    Refused,                 // nothing accepts connections there, or it cannot be reached
    TimedOut,                // no connection, or no data, within the time-out
    CertificateUntrusted,    // the certificate is not issued by a trusted authority
    CertificateExpired,      // its validity has ended
    CertificateNotYetValid,  // its validity has not begun
    CertificateWrongName,    // it is made out for another host name
    Other,
};

// What libcurl's result on the handle says about the missing answer.
NoAnswer ClassifyNoAnswer(CURL* easy, CURLcode result);

// "Het certificaat van <host> is geweigerd: ..." for a refused certificate; none for any
// other kind.
std::optional<std::string> CertificateRefusedLine(NoAnswer kind, const std::string& host);
