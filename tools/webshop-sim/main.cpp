// The web shop peer as a program for a demo run: serves until SIGINT or
// SIGTERM, or writes sample data into a folder with --make-sample.
#include "webshop-sim/sample_data.h"
#include "webshop-sim/webshop_sim.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: webshop-sim --cert FILE --key FILE --data DIR --received DIR --user USER --token TOKEN [--port N]\n"
    "       webshop-sim --make-sample DIR\n";

// The options as name (without "--") to value; nothing when malformed.
std::optional<std::map<std::string, std::string>> ReadOptions(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (!name.starts_with("--") || i + 1 >= argc) return std::nullopt;
        options[name.substr(2)] = argv[i + 1];
    }
    return options;
}

// Now as yyyymmddhhmm in local time, the form of the van stock's stamp line.
std::string StockStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    return stamp;
}

// Serves until SIGINT or SIGTERM; the signals are blocked first so that only
// this thread receives them.
int Serve(const std::map<std::string, std::string>& options) {
    for (const char* required : {"cert", "key", "data", "received", "user", "token"}) {
        if (!options.contains(required)) {
            std::cerr << "missing --" << required << "\n" << kUsage;
            return 2;
        }
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    webshopsim::WebshopSim sim({options.at("cert"), options.at("key"), options.at("data"), options.at("received"),
                                options.at("user"), options.at("token")});
    const int port = sim.Start(options.contains("port") ? std::stoi(options.at("port")) : 0);
    std::cout << "webshop-sim listening on https://127.0.0.1:" << port << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    sim.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ReadOptions(argc, argv);
    if (!options || options->empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        if (options->contains("make-sample")) {
            webshopsim::WriteSampleData(options->at("make-sample"), StockStampNow());
            std::cout << "sample data written to " << options->at("make-sample") << std::endl;
            return 0;
        }
        return Serve(*options);
    } catch (const std::exception& error) {
        std::cerr << "webshop-sim: " << error.what() << "\n";
        return 1;
    }
}
