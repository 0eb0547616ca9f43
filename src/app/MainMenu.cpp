#include "app/MainMenu.h"

#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/MailSender.h"
#include "exchange/Outbox.h"
#include "route/DayRoute.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/VisitHistory.h"

void StartMainMenu() {
    LoadSettings();
    RemoveTemporaryFilesOfACrash();
    const bool connected = ConnectDatabaseOrTell();
    CreateDayLogIfMissing();
    WindowTitles.mainMenu = "ZIVO // Sales - geen klant geselecteerd";
    if (connected) {
        ResumeOpenCustomer();
        SendQueuedMailsSoon();
    } else {
        ClearCustomerSelection();
    }
}

void OpenFromMainMenu(Screen screen) {
    if (Settings.persnr == -1) {
        Person().Inform("Er is geen geldig personeelsnummer geregistreerd");
        return;
    }
    // The route is where a customer is chosen, as the management screen is; the outbox
    // belongs to no customer.
    const bool choosesCustomer = screen == Screen::Beheer || screen == Screen::Route;
    if (!choosesCustomer && screen != Screen::Uitgaand && SelectedCustomer == -1) {
        Person().Inform("Selecteer eerst bij beheer de juiste klant");
        return;
    }
    if (screen == Screen::Route && !RouteAvailable()) {
        Person().Inform(kNoVisitHistory + ", dus ook de route van vandaag niet.");
        return;
    }
    Person().ShowModal(screen);
}

std::string OutboxButtonCaption() {
    if (!DMsales) return OutboxCaption(0);  // no data module yet: nothing to count
    try {
        return OutboxCaption(NotLeftCount(OutboxEntries()));
    } catch (const std::exception&) {
        return OutboxCaption(0);  // without a store there is nothing to count
    }
}

bool WebShopSettingsMissing() {
    return Settings.Domein.empty() || Settings.filuser.empty() || Settings.filtoken.empty();
}
