#include "settings/WebShopCheck.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "exchange/ListSync.h"
#include "net/WebClient.h"

namespace {
// The lines after the header that hold anything.
size_t ArticleCount(const std::string& list) {
    size_t count = 0;
    bool header = true;
    for (std::string_view line : TextLines(list)) {
        if (!header && !line.empty()) ++count;
        header = false;
    }
    return count;
}

std::string CertificateRefused(const std::string& domein, const std::string& why) {
    return "Het certificaat van " + domein + " is geweigerd: " + why;
}

std::string OutcomeLine(const HttpAnswer& answer, const std::string& domein) {
    const std::string wrongClock = " (of de klok van deze computer staat verkeerd)";
    switch (answer.noAnswer) {
        case NoAnswer::None:
            break;
        case NoAnswer::UnknownHost:
            return "De webshop " + domein + " is niet gevonden: die naam is onbekend";
        case NoAnswer::Refused:
            return "Geen verbinding met " + domein + ": de verbinding wordt geweigerd";
        case NoAnswer::TimedOut:
            return "Geen verbinding met " + domein + ": de webshop antwoordt niet binnen de wachttijd";
        case NoAnswer::CertificateUntrusted:
            return CertificateRefused(domein, "het is niet uitgegeven door een vertrouwde instantie");
        case NoAnswer::CertificateExpired:
            return CertificateRefused(domein, "het is verlopen" + wrongClock);
        case NoAnswer::CertificateNotYetValid:
            return CertificateRefused(domein, "het is nog niet geldig" + wrongClock);
        case NoAnswer::CertificateWrongName:
            return CertificateRefused(domein, "het is uitgegeven voor een andere naam");
        case NoAnswer::Other:
            return "De artikellijst van " + domein + " kwam niet binnen: " + answer.error;
    }
    if (answer.status == 401 || answer.status == 403)
        return "De webshop weigert Username of Token: " + answer.statusLine;
    if (answer.failed || answer.status != 200) return "De webshop antwoordt: " + answer.statusLine;
    const size_t articles = ArticleCount(answer.body);
    return "Verbinding met de webshop in orde: " + std::to_string(articles) +
           (articles == 1 ? " artikel" : " artikelen") + " in de lijst";
}

// A web shop may repeat the address it was asked for, token and all, in its status line.
std::string WithoutToken(std::string line, const std::string& token) {
    if (token.empty()) return line;
    for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + 3))
        line.replace(at, token.size(), "***");
    return line;
}
}  // namespace

WebShopOutcome CheckWebShop(const WebShopValues& values) {
    if (values.Domein.empty() || values.filuser.empty() || values.filtoken.empty())
        return {false, "Vul eerst Domein, Username en Token in"};
    BusyCursor busy;
    ConfigureHttpClient(values.filtoken);
    Person().ShowProgress("Verbinding met de webshop testen");
    const HttpAnswer& answer = IdHTTP().Get(ArticleListAddress(values.Domein, values.filuser, values.filtoken));
    Person().ShowProgress("");
    const bool passed = answer.noAnswer == NoAnswer::None && !answer.failed && answer.status == 200;
    return {passed, WithoutToken(OutcomeLine(answer, values.Domein), values.filtoken)};
}

void WebShopCheck::Test(const WebShopValues& typed) {
    passed_.reset();
    const WebShopOutcome outcome = CheckWebShop(typed);
    if (outcome.passed) passed_ = typed;
    AppendDayLog("Test verbinding: " + outcome.line);
    Person().Inform(outcome.line);
}
