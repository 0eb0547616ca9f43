// "Test verbinding" on the settings screen: the web shop is asked for its article list with
// the values typed (not yet saved), and one line says what happened, each kind of failure in
// its own words. The token never appears in that line.
#pragma once

#include <optional>
#include <string>

// The three settings that reach the web shop.
struct WebShopValues {
    std::string Domein;
    std::string filuser;
    std::string filtoken;
    bool operator==(const WebShopValues&) const = default;
};

struct WebShopOutcome {
    bool passed = false;  // the article list came
    std::string line;
};

// Asks the web shop at values for its article list (the whole list, as "Sync lijsten" would,
// but nothing is saved) and words the outcome.
WebShopOutcome CheckWebShop(const WebShopValues& values);

// The settings screen's memory of its tests while it is open.
class WebShopCheck {
public:
    // Tells the outcome line and writes it in the day log.
    void Test(const WebShopValues& typed);
    // Whether a test passed with exactly these values since the screen opened.
    bool PassedWith(const WebShopValues& values) const { return passed_ == values; }
    void Forget() { passed_.reset(); }

private:
    std::optional<WebShopValues> passed_;
};
