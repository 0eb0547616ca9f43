/*
 * Starts an in-process HTTPS web shop for one test and points the application's web client at it.
 * The constructor builds the simulator's configuration from the chosen certificate pair and the
 * test's folder, starts the simulator and then makes the client trust only the test CA. The
 * destructor drops the client's connection, clears that CA file and sets the read timeout and
 * limits back to the WebClient constants. UseInSettings writes the peer's address and credentials
 * into the global settings.
 */
#include "support/WebshopPeer.h"

#include "context/Settings.h"
#include "net/WebClient.h"

#include <filesystem>

namespace {
const std::string kTls = std::string(ZIVO_FIXTURES_DIR) + "/tls/";

std::string CertificateFile(PeerCertificate certificate) {
    switch (certificate) {
        case PeerCertificate::TrustedCa:
            return "server";
        case PeerCertificate::UntrustedCa:
            return "untrusted-server";
        case PeerCertificate::Expired:
            return "expired-server";
        case PeerCertificate::WrongName:
            return "wrong-name-server";
    }
    // Reached only for a value outside the enum; it falls back to the trusted pair.
    return "server";
}

// The data folder is created before the simulator gets its configuration. The fields follow the
// order of webshopsim::Config: certificate, key, data folder, received folder, user and token.
webshopsim::Config PeerConfig(const std::string& folder, PeerCertificate certificate) {
    const std::string prefix = CertificateFile(certificate);
    std::filesystem::create_directories(folder + "/webshop-data");
    return {kTls + prefix + ".pem",       kTls + prefix + "-key.pem", folder + "/webshop-data",
            folder + "/webshop-received", WebshopPeer::kUser,         WebshopPeer::kToken};
}
}  // namespace

WebshopPeer::WebshopPeer(const std::string& folder, PeerCertificate certificate)
    : sim(PeerConfig(folder, certificate)), folder_(folder) {
    sim.Start();
    // The client accepts the peer only when its certificate chains to ca.pem. The untrusted,
    // expired and wrong-name pairs are there to fail that check.
    IdHTTP().TrustOnlyCaFile(kTls + "ca.pem");
}

WebshopPeer::~WebshopPeer() {
    // The peer's stop would otherwise wait for the kept connection to idle out.
    IdHTTP().Disconnect();
    // The client that IdHTTP() returns outlives the peer, so its trust, timeout and limits are set
    // back for the tests that follow.
    IdHTTP().TrustOnlyCaFile("");
    IdHTTP().SetReadTimeout(WebClient::kReadTimeout);
    IdHTTP().SetLimits(WebClient::kTotalLimit, WebClient::kAnswerSizeLimit);
}

std::string WebshopPeer::Domain() const { return "127.0.0.1:" + std::to_string(sim.Port()); }

void WebshopPeer::UseInSettings() const {
    Settings.Domein = Domain();
    Settings.filuser = kUser;
    Settings.filtoken = kToken;
}
