#include "net/SharedLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {
std::string ErrorOf(void (*open)()) {
    try {
        open();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}
}  // namespace

// A library that is not there, or lacks a function, fails where it is used with a text that
// names it and carries the loader's own words; nothing crashes.
TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNamedInTheError) {
    const std::string noLibrary = ErrorOf([] { SharedLibrary("libzivo-not-installed.so.7"); });
    EXPECT_NE(noLibrary.find("De bibliotheek libzivo-not-installed.so.7 kan niet worden geladen: "), std::string::npos)
        << noLibrary;
    EXPECT_NE(noLibrary.find("No such file"), std::string::npos) << noLibrary;

    const std::string noFunction =
        ErrorOf([] { SharedLibrary("libcurl.so.4").Get<void (*)()>("curl_does_not_exist"); });
    EXPECT_NE(noFunction.find("De bibliotheek libcurl.so.4 mist curl_does_not_exist: "), std::string::npos)
        << noFunction;
}
