// The added tables a database lacks because the account could not make them, with the
// server's reason: the work of the six tables goes on without what needs them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

struct MissingTables {
    std::vector<std::string> names;  // in the order of the added tables
    std::string reason;              // the server's text of the first refusal
    bool told = false;               // the person was told of these

    bool Lacks(const std::string& table) const { return std::find(names.begin(), names.end(), table) != names.end(); }
    bool LacksAny(std::initializer_list<const char*> tables) const {
        return std::any_of(tables.begin(), tables.end(), [this](const char* table) { return Lacks(table); });
    }
};
