#include "context/DatabaseConnect.h"

#include "base/Errors.h"
#include "base/PersonPort.h"
#include "context/Settings.h"
#include "store/SalesDM.h"
#include "store/Schema.h"

bool ConnectFromSettings(TDMsales& dm) {
    if (!dm.ConnectDatabase({Settings.SQLDB_Host, Settings.SQLDB_DBnaam, Settings.SQLDB_User, Settings.SQLDB_Password}))
        return false;
    // An account that may not create tables still works with the six tables; what needs
    // an added table tells the server's text when it is used.
    try {
        CreateAddedTables(dm.DBsales);
    } catch (const DatabaseError&) {}
    return true;
}

bool ConnectServerFromSettings(TDMsales& dm) {
    return dm.ConnectDatabase({Settings.SQLDB_Host, "", Settings.SQLDB_User, Settings.SQLDB_Password});
}

bool ConnectDatabaseOrTell() {
    if (ConnectFromSettings(*DMsales)) return true;
    Person().Inform("Connectie met de lokale MySQLdatabase kon niet worden gemaakt.");
    return false;
}
