// Creates the local database named in the settings file of the given executable (its path
// with ".ini"), with the six tables, exactly as the settings screen's "Maak lokale database"
// does. Usage: zivo-local-database /path/to/ZIVOSales
#include "context/Settings.h"
#include "settings/LocalDatabase.h"
#include "store/SalesDM.h"
#include "store/Schema.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " EXECUTABLE-PATH\n";
        return 2;
    }
    OverrideExecutablePath(argv[1]);
    TDMsales dataModule;
    DMsales = &dataModule;
    try {
        LoadSettings();
        CreateLocalDatabase(Settings.SQLDB_DBnaam);
    } catch (const std::exception& error) {
        std::cerr << "The local database could not be created: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
