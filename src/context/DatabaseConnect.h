// Connecting the data module with the values in Settings, telling the person when the
// local database cannot be reached. Start-up, the settings screen's OK and the connection
// reset of the management screen all connect this way.
#pragma once

class TDMsales;

// (Re)connects with the server, database, user and password of Settings; failure is
// reported by the result only.
bool ConnectFromSettings(TDMsales& dm);
// Connects to the server named in Settings without selecting a database.
bool ConnectServerFromSettings(TDMsales& dm);

// (Re)connects DMsales; on failure shows "Connectie met de lokale MySQLdatabase kon niet
// worden gemaakt." and returns false.
bool ConnectDatabaseOrTell();
