#include "app/MainMenu.h"

#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "route/DayRoute.h"
#include "visit/CustomerSelection.h"
#include "visit/VisitHistory.h"

void StartMainMenu() {
    LoadSettings();
    RemoveTemporaryFilesOfACrash();
    const bool connected = ConnectDatabaseOrTell();
    CreateDayLogIfMissing();
    WindowTitles.mainMenu = "ZIVO // Sales - geen klant geselecteerd";
    if (connected)
        ResumeOpenCustomer();
    else
        ClearCustomerSelection();
}

void OpenFromMainMenu(Screen screen) {
    if (Settings.persnr == -1) {
        Person().Inform("Er is geen geldig personeelsnummer geregistreerd");
        return;
    }
    // The route is where a customer is chosen, as the management screen is.
    const bool choosesCustomer = screen == Screen::Beheer || screen == Screen::Route;
    if (!choosesCustomer && SelectedCustomer == -1) {
        Person().Inform("Selecteer eerst bij beheer de juiste klant");
        return;
    }
    if (screen == Screen::Route && !RouteAvailable()) {
        Person().Inform(kNoVisitHistory + ", dus ook de route van vandaag niet.");
        return;
    }
    Person().ShowModal(screen);
}

bool WebShopSettingsMissing() {
    return Settings.Domein.empty() || Settings.filuser.empty() || Settings.filtoken.empty();
}
