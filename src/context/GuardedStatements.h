// Statements that the visit screens guard one at a time: a failure is shown to the person
// and written to "log.txt", and the screen goes on with its next step.
#pragma once

#include "store/SqlValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDMsales;

// One statement as the statement runner holds it: its lines and the values of its
// ":name" markers.
struct StatementText {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, SqlValue>> values;
};

// Runs dm.DBsQueryTrans; a failure is shown and logged as "Probleem met " + its text and
// the caller goes on. Returns false when the statement failed.
bool ExecQueryTransGuarded(TDMsales& dm);
// The same, returning the number of rows the statement changed, none when it failed.
std::optional<uint64_t> ExecQueryTransCounted(TDMsales& dm);
// Runs the statements through dm.DBsQueryTrans, each guarded on its own.
void ExecEachGuarded(TDMsales& dm, const std::vector<StatementText>& statements);
// Runs the statements through dm.DBsQueryTrans as one unit: all of them take effect or
// none. On the first failure the unit is undone, then that statement is shown and logged
// as "Probleem met " + its text, and the result is false.
bool ExecAllOrNothing(TDMsales& dm, const std::vector<StatementText>& statements);
// Shows the message, then appends it as one line to "log.txt" in the working folder.
void ShowAndLogError(const std::string& message);
