// Making the local database from the settings screen or a first start.
#pragma once

#include <string>

// Creates the database named databaseName (connected to the server without selecting a
// database), then, connected as Settings says, runs the creation script and adds the
// lookup indexes; shows "klaar". A failing statement ends it with the error.
void CreateLocalDatabase(const std::string& databaseName);
