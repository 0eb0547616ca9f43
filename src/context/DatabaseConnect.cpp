#include "context/DatabaseConnect.h"

#include "base/PersonPort.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

bool ConnectFromSettings(TDMsales& dm) {
    return dm.ConnectDatabase(
        {Settings.SQLDB_Host, Settings.SQLDB_DBnaam, Settings.SQLDB_User, Settings.SQLDB_Password});
}

bool ConnectServerFromSettings(TDMsales& dm) {
    return dm.ConnectDatabase({Settings.SQLDB_Host, "", Settings.SQLDB_User, Settings.SQLDB_Password});
}

bool ConnectDatabaseOrTell() {
    if (ConnectFromSettings(*DMsales)) return true;
    Person().Inform("Connectie met de lokale MySQLdatabase kon niet worden gemaakt.");
    return false;
}
