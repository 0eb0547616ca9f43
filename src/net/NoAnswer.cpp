/*
 * Starts libcurl once for the process and sorts a failed libcurl result into a NoAnswer kind. For
 * a refused peer, the certificate kind is taken from OpenSSL's verification result on the handle.
 * Each certificate kind is then worded as one Dutch line for the person.
 */
#include "net/NoAnswer.h"

#include "net/Libcurl.h"

#include <cstdlib>
#include <openssl/x509_vfy.h>
#include <stdexcept>

void StartLibcurlOnce() {
    // The lambda runs on the first call only. If global_init fails, the exception leaves started
    // uninitialised, so a later call tries again.
    static const bool started = [] {
        ::unsetenv("SSLKEYLOGFILE");
        if (Libcurl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl will not start");
        return true;
    }();
    (void)started;
}

NoAnswer ClassifyNoAnswer(CURL* easy, CURLcode result) {
    switch (result) {
        case CURLE_OK:
            return NoAnswer::None;
        case CURLE_COULDNT_RESOLVE_HOST:
            return NoAnswer::UnknownHost;
        case CURLE_COULDNT_CONNECT:
            return NoAnswer::Refused;
        case CURLE_OPERATION_TIMEDOUT:
            return NoAnswer::TimedOut;
        case CURLE_PEER_FAILED_VERIFICATION: {
            // libcurl checks the host name itself once the chain has verified; when that check
            // fails it reports 1 (X509_V_ERR_UNSPECIFIED) instead of the chain's result.
            long verification = X509_V_OK;
            // If this lookup fails, verification stays X509_V_OK and the refusal counts as a wrong
            // name.
            GetCurlInfo(easy, CURLINFO_SSL_VERIFYRESULT, &verification);
            switch (verification) {
                case X509_V_OK:
                case X509_V_ERR_UNSPECIFIED:
                case X509_V_ERR_HOSTNAME_MISMATCH:
                case X509_V_ERR_IP_ADDRESS_MISMATCH:
                    return NoAnswer::CertificateWrongName;
                case X509_V_ERR_CERT_HAS_EXPIRED:
                    return NoAnswer::CertificateExpired;
                case X509_V_ERR_CERT_NOT_YET_VALID:
                    return NoAnswer::CertificateNotYetValid;
                // Any other chain error, such as a missing issuer or a self-signed certificate,
                // counts as untrusted.
                default:
                    return NoAnswer::CertificateUntrusted;
            }
        }
        default:
            return NoAnswer::Other;
    }
}

std::optional<std::string> CertificateRefusedLine(NoAnswer kind, const std::string& host) {
    const std::string refused = "Het certificaat van " + host + " is geweigerd: ";
    // Both time kinds get this hint, since a local clock that is off gives the same refusal.
    const std::string wrongClock = " (of de klok van deze computer staat verkeerd)";
    switch (kind) {
        case NoAnswer::CertificateUntrusted:
            return refused + "het is niet uitgegeven door een vertrouwde instantie";
        case NoAnswer::CertificateExpired:
            return refused + "het is verlopen" + wrongClock;
        case NoAnswer::CertificateNotYetValid:
            return refused + "het is nog niet geldig" + wrongClock;
        case NoAnswer::CertificateWrongName:
            return refused + "het is uitgegeven voor een andere naam";
        default:
            return std::nullopt;
    }
}
