// The first start's database helper for the settings file of the given executable (its path
// with ".ini"):
//   zivo-local-database EXECUTABLE-PATH         creates the local database that the file
//                                               names, with its tables, exactly as the settings
//                                               screen's "Maak lokale database" does
//   zivo-local-database --host EXECUTABLE-PATH  prints the database server (SQLserver) that
//                                               the file names, as the program reads it
//   zivo-local-database --check EXECUTABLE-PATH ends with 0 when the program reaches the
//                                               database the file names with its account
//   zivo-local-database --point-at SOCKET DATABASE USER EXECUTABLE-PATH
//                                               makes the file name that server, database
//                                               and account, with the password read from
//                                               standard input (never an argument: a
//                                               process list shows those); every other
//                                               setting stays as it is
#include "base/Base64.h"
#include "base/IniFile.h"
#include "context/DatabaseConnect.h"
#include "context/Settings.h"
#include "settings/LocalDatabase.h"
#include "store/SalesDM.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {
int PointAt(const std::string& server, const std::string& database, const std::string& user) {
    std::string password;
    std::getline(std::cin, password);
    IniFile settings(SettingsFilePath());
    settings.Write("LocalSQL", "SQLDB_DBnaam", Base64Encode(database));
    settings.Write("LocalSQL", "SQLDB_Host", Base64Encode(server));
    settings.Write("LocalSQL", "SQLDB_User", Base64Encode(user));
    settings.Write("LocalSQL", "SQLDB_Password", Base64Encode(password));
    settings.Save();
    return 0;
}

int Usage(const char* program) {
    std::cerr << "usage: " << program << " [--host | --check | --point-at SERVER DATABASE USER] EXECUTABLE-PATH\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    const bool known =
        (argc == 2) || (argc == 3 && (mode == "--host" || mode == "--check")) || (argc == 6 && mode == "--point-at");
    if (!known) return Usage(argv[0]);
    OverrideExecutablePath(argv[argc - 1]);
    TDMsales dataModule;
    DMsales = &dataModule;
    try {
        if (mode == "--point-at") return PointAt(argv[2], argv[3], argv[4]);
        LoadSettings();
        if (mode == "--host") {
            std::cout << Settings.SQLDB_Host << "\n";
            return 0;
        }
        if (mode == "--check") return ConnectFromSettings(dataModule) ? 0 : 1;
        CreateLocalDatabase(Settings.SQLDB_DBnaam);
    } catch (const std::exception& error) {
        std::cerr << "The local database could not be created: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
