// The settings file's INI reader and writer. The input is a settings file, a zero byte,
// and a value; its first byte picks the key that the value is written to.
#include "FuzzCheck.h"
#include "base/IniFile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace {
const std::array<std::pair<const char*, const char*>, 10> kKeys = {{
    {"Main", "ChainID"},
    {"Main", "filiaalnummer"},
    {"Main", "persnr"},
    {"Main", "filuser"},
    {"Main", "filtoken"},
    {"Main", "Domein"},
    {"LocalSQL", "SQLDB_DBnaam"},
    {"LocalSQL", "SQLDB_Host"},
    {"LocalSQL", "SQLDB_User"},
    {"LocalSQL", "SQLDB_Password"},
}};

std::array<std::optional<std::string>, kKeys.size()> AllValues(const IniFile& ini) {
    std::array<std::optional<std::string>, kKeys.size()> values;
    for (size_t i = 0; i < kKeys.size(); ++i) values[i] = ini.Read(kKeys[i].first, kKeys[i].second);
    return values;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t written = data[0] % kKeys.size();
    const std::string_view rest = InputText(data + 1, size - 1);
    const std::string_view fileText = rest.substr(0, rest.find('\0'));
    // A settings field holds one line: the file cannot carry a line break in a value.
    std::string value(rest.substr(std::min(rest.size(), fileText.size() + 1)));
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });

    IniFile ini("settings.ini", fileText);
    const auto before = AllValues(ini);
    for (const auto& [section, key] : kKeys) ini.ReadInteger(section, key, 0);

    // Writing one key gives it exactly the value and leaves every other key as it was.
    ini.Write(kKeys[written].first, kKeys[written].second, value);
    auto expected = before;
    expected[written] = value;
    FUZZ_CHECK(AllValues(ini) == expected);

    // What Save writes reads back the same.
    FUZZ_CHECK(AllValues(IniFile("settings.ini", ini.Text())) == expected);
    return 0;
}
