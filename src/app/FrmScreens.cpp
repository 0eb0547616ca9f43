#include "app/FrmScreens.h"

#include "backoffice/FrmBeheer.h"
#include "backoffice/FrmDocumenten.h"
#include "backoffice/FrmOverzichtZIVOSales.h"
#include "backoffice/FrmPakbon.h"
#include "counting/FrmDagafsluiting.h"
#include "counting/FrmLaadcontrole.h"
#include "exchange/FrmUitgaand.h"
#include "route/FrmRoute.h"
#include "settings/FrmEmailInstellingen.h"
#include "settings/FrmInstellingen.h"
#include "settings/FrmReservekopie.h"
#include "visit/FrmAanvullen.h"
#include "visit/FrmBesteloverzicht.h"
#include "visit/FrmKlantlijst.h"
#include "visit/FrmNewAantal.h"
#include "visit/FrmSchapcontrole.h"
#include "visit/FrmVerzamelen.h"

std::unique_ptr<TFormZIVOSales> CreateScreens() {
    auto mainMenu = std::make_unique<TFormZIVOSales>();
    new TFormSchapcontrole(mainMenu.get());
    new TFormKlantlijst(mainMenu.get());
    new TFormBeheer(mainMenu.get());
    new TFormAanvullen(mainMenu.get());
    new TFormNewAantal(mainMenu.get());
    new TFormVerzamelen(mainMenu.get());
    new TFormInstellingen(mainMenu.get());
    new TFormBesteloverzicht(mainMenu.get());
    new TFormOverzichtZIVOSales(mainMenu.get());
    new TFormPakbon(mainMenu.get());
    new TFormDagafsluiting(mainMenu.get());
    new TFormLaadcontrole(mainMenu.get());
    new TFormRoute(mainMenu.get());
    new TFormDocumenten(mainMenu.get());
    new TFormReservekopie(mainMenu.get());
    new TFormEmailInstellingen(mainMenu.get());
    new TFormUitgaand(mainMenu.get());
    return mainMenu;
}
