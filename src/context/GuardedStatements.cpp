#include "context/GuardedStatements.h"

#include "base/Errors.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"

bool ExecQueryTransGuarded(TDMsales& dm) {
    try {
        dm.DBsQueryTrans.ExecSQL();
        return true;
    } catch (const DatabaseError&) {
        ShowAndLogError("Probleem met " + dm.DBsQueryTrans.Text());
        return false;
    }
}

void ShowAndLogError(const std::string& message) {
    Person().Inform(message);
    AppendFileBytes("log.txt", message + kLineEnd);
}
