/*
 * Connects the sales data module to the database named in the settings, then tries to create the
 * added tables and records which ones could not be made. ConnectDatabaseOrTell does the same for
 * the screen: it tells the person when the connection fails, and names the missing tables once for
 * each distinct set.
 */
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
    // an added table goes without it or says why.
    try {
        MissingTables missing = CreateAddedTables(dm.DBsales);
        // told carries over only when the same names are missing again, so a reconnect with an
        // unchanged set stays silent, while a different set is reported anew.
        missing.told = dm.missingTables.told && missing.names == dm.missingTables.names;
        dm.missingTables = missing;
    } catch (const DatabaseError&) {
        return false;  // the connection broke off at once; its text is in LastError()
    }
    return true;
}

bool ConnectServerFromSettings(TDMsales& dm) {
    // An empty database name connects to the server without selecting a database.
    return dm.ConnectDatabase({Settings.SQLDB_Host, "", Settings.SQLDB_User, Settings.SQLDB_Password});
}

namespace {
std::string MissingTablesText(const MissingTables& missing) {
    std::string names;
    for (size_t i = 0; i < missing.names.size(); ++i)
        names += (i == 0 ? "" : i + 1 == missing.names.size() ? " en " : ", ") + missing.names[i];
    return "De database mist de tabellen " + names + " en die konden niet worden aangemaakt (" + missing.reason +
           "). Klaar melden, aanvullen en verzamelen werken gewoon, maar zonder bezoekgeschiedenis: het voorstel, "
           "de route en de tellingen van de bus zijn niet beschikbaar. Laat de beheerder van de database deze "
           "tabellen aanmaken.";
}
}  // namespace

bool ConnectDatabaseOrTell() {
    TDMsales& dm = *DMsales;
    if (!ConnectFromSettings(dm)) {
        Person().Inform("Connectie met de lokale MySQLdatabase kon niet worden gemaakt.");
        return false;
    }
    MissingTables& missing = dm.missingTables;
    if (!missing.names.empty() && !missing.told) {
        missing.told = true;
        Person().Inform(MissingTablesText(missing));
    }
    return true;
}
