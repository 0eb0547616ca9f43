// Why a request over libcurl got no answer, as far as the network and TLS layers tell,
// for the web client and the mail client alike, and how a refused certificate is worded.
#pragma once

#include <curl/curl.h>
#include <optional>
#include <string>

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
