/*
 * Makes the application's screens from one table in two ways. CreateScreens makes the main menu
 * and then every screen of the table as its child, in table order. PutOffOtherScreens instead
 * hands PutOffScreen a maker for each screen, which makes it as a child of the main menu later.
 * Both walk the same table, so a screen added to it takes part in both ways.
 */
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
#include "ui/ScreenRegistry.h"
#include "visit/FrmAanvullen.h"
#include "visit/FrmBesteloverzicht.h"
#include "visit/FrmKlantlijst.h"
#include "visit/FrmNewAantal.h"
#include "visit/FrmSchapcontrole.h"
#include "visit/FrmVerzamelen.h"

#include <QPointer>

#include <utility>

namespace {
// The form is made with the main menu as its Qt parent, which deletes it along with itself.
template <class Form>
void Make(QWidget* mainMenu) {
    new Form(mainMenu);
}

// In the order they are made when made together.
const std::pair<Screen, void (*)(QWidget*)> kOtherScreens[] = {
    {Screen::Schapcontrole, Make<TFormSchapcontrole>},
    {Screen::Klantlijst, Make<TFormKlantlijst>},
    {Screen::Beheer, Make<TFormBeheer>},
    {Screen::Aanvullen, Make<TFormAanvullen>},
    {Screen::NewAantal, Make<TFormNewAantal>},
    {Screen::Verzamelen, Make<TFormVerzamelen>},
    {Screen::Instellingen, Make<TFormInstellingen>},
    {Screen::Besteloverzicht, Make<TFormBesteloverzicht>},
    {Screen::OverzichtZIVOSales, Make<TFormOverzichtZIVOSales>},
    {Screen::Pakbon, Make<TFormPakbon>},
    {Screen::Dagafsluiting, Make<TFormDagafsluiting>},
    {Screen::Laadcontrole, Make<TFormLaadcontrole>},
    {Screen::Route, Make<TFormRoute>},
    {Screen::Documenten, Make<TFormDocumenten>},
    {Screen::Reservekopie, Make<TFormReservekopie>},
    {Screen::EmailInstellingen, Make<TFormEmailInstellingen>},
    {Screen::Uitgaand, Make<TFormUitgaand>},
};
}  // namespace

std::unique_ptr<TFormZIVOSales> CreateScreens() {
    auto mainMenu = std::make_unique<TFormZIVOSales>();
    for (const auto& [screen, make] : kOtherScreens) make(mainMenu.get());
    return mainMenu;
}

void PutOffOtherScreens(TFormZIVOSales* mainMenu) {
    for (const auto& [screen, make] : kOtherScreens)
        PutOffScreen(screen, [make, menu = QPointer<TFormZIVOSales>(mainMenu)] {
            if (menu) make(menu);
        });
}
