// The web shop peer for back-office tests: an in-process HTTPS web shop on 127.0.0.1,
// the settings that point the application at it, and the application's web client
// trusting the test CA while the peer lives.
#pragma once

#include "webshop-sim/webshop_sim.h"

#include <string>

// Which TLS identity the peer shows: of the test CA, of an untrusted CA, of the test CA but
// expired, of the test CA but made out for another name.
enum class PeerCertificate { TrustedCa, UntrustedCa, Expired, WrongName };

class WebshopPeer {
public:
    static constexpr const char* kUser = "bus07";
    static constexpr const char* kToken = "geheim42";

    // Serves from folder/webshop-data and keeps what it receives in folder/webshop-received.
    explicit WebshopPeer(const std::string& folder, PeerCertificate certificate = PeerCertificate::TrustedCa);
    ~WebshopPeer();
    WebshopPeer(const WebshopPeer&) = delete;
    WebshopPeer& operator=(const WebshopPeer&) = delete;

    // "127.0.0.1:<port>", the form of the setting Domein.
    std::string Domain() const;
    // Settings Domein, filuser and filtoken name this web shop.
    void UseInSettings() const;
    std::string DataFolder() const { return folder_ + "/webshop-data"; }

    webshopsim::WebshopSim sim;

private:
    std::string folder_;
};
