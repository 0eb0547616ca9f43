// The first start's database helper for the settings file of the given executable (its path
// with ".ini"):
//   zivo-local-database EXECUTABLE-PATH         creates the local database that the file
//                                               names, with its tables, exactly as the settings
//                                               screen's "Maak lokale database" does
//   zivo-local-database --host EXECUTABLE-PATH  prints the database server (SQLserver) that
//                                               the file names, as the program reads it
#include "context/Settings.h"
#include "settings/LocalDatabase.h"
#include "store/SalesDM.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    const bool host = argc == 3 && std::strcmp(argv[1], "--host") == 0;
    if (argc != 2 && !host) {
        std::cerr << "usage: " << argv[0] << " [--host] EXECUTABLE-PATH\n";
        return 2;
    }
    OverrideExecutablePath(argv[argc - 1]);
    TDMsales dataModule;
    DMsales = &dataModule;
    try {
        LoadSettings();
        if (host) {
            std::cout << Settings.SQLDB_Host << "\n";
            return 0;
        }
        CreateLocalDatabase(Settings.SQLDB_DBnaam);
    } catch (const std::exception& error) {
        std::cerr << "The local database could not be created: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
