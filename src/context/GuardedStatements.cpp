/*
 * Runs statements prepared on dm.DBsQueryTrans and catches DatabaseError, so a failure becomes a
 * message to the person and a line in log.txt instead of an exception. Load fills the query with
 * one StatementText, which is then run on its own or inside one Transaction.
 */
#include "context/GuardedStatements.h"

#include "base/Errors.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"

namespace {
void Load(TDMsales& dm, const StatementText& statement) {
    // The reset comes first so that lines of an earlier statement are not kept in front of this
    // one.
    dm.ResetQueryTrans();
    for (const std::string& line : statement.lines) dm.DBsQueryTrans.Add(line);
    for (const auto& [name, value] : statement.values) dm.DBsQueryTrans.SetParam(name, value);
}
}  // namespace

bool ExecQueryTransGuarded(TDMsales& dm) { return ExecQueryTransCounted(dm).has_value(); }

std::optional<uint64_t> ExecQueryTransCounted(TDMsales& dm) {
    try {
        return dm.DBsQueryTrans.ExecSQL();
    } catch (const DatabaseError&) {
        ShowAndLogError("Probleem met " + dm.DBsQueryTrans.Text());
        return std::nullopt;
    }
}

void ExecEachGuarded(TDMsales& dm, const std::vector<StatementText>& statements) {
    for (const StatementText& statement : statements) {
        Load(dm, statement);
        ExecQueryTransGuarded(dm);
    }
}

bool ExecAllOrNothing(TDMsales& dm, const std::vector<StatementText>& statements) {
    // Starting with the first statement's text means a failure before any statement is loaded,
    // such as opening the transaction, still names something; an empty list runs only the commit.
    std::string failing = statements.empty() ? std::string() : JoinLines(statements.front().lines);
    try {
        Transaction unit(dm.DBsales);
        for (const StatementText& statement : statements) {
            Load(dm, statement);
            failing = dm.DBsQueryTrans.Text();
            dm.DBsQueryTrans.ExecSQL();
        }
        // Once every statement has run, only the commit can fail, so the message then names
        // "commit".
        failing = std::string("commit") + kLineEnd;
        unit.Commit();
        return true;
    } catch (const DatabaseError&) {
        // Leaving the block has undone the unit before the person sees the message.
    }
    ShowAndLogError("Probleem met " + failing);
    return false;
}

void ShowAndLogError(const std::string& message) {
    Person().Inform(message);
    AppendFileBytes("log.txt", message + kLineEnd);
}
