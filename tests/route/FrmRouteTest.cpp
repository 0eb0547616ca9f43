// "Route vandaag" by touch: moving a shop, a reason in one tap, adding a shop by name, and
// choosing the shop to visit, which selects it as the customer list does.
#include "app/FrmZIVOSales.h"
#include "base/Clock.h"
#include "context/Selection.h"
#include "route/FrmRoute.h"
#include "support/FormChecks.h"
#include "support/HistoryRows.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using Rows = std::vector<std::string>;

// Fixes the clock at Wednesday 06-03-2024 and gives three customers. Only 1 (Albers) and 2
// (Bakker) have a visit on the previous Wednesday, so they make up today's route, and Gerrits can
// only be reached through the add search.
class RouteScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The clock is set before LoadSettings and before the form is built, so the window title
        // date and the weekday the route is built from are both 06-03-2024.
        SetFixedClock(LocalTime{2024, 3, 6, 8, 0, 0});  // a Wednesday
        LoadSettings();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(1,'Albers','Kade','1','Utrecht'),(2,'Bakker','Plein','2','Zwolle'),(7,'Gerrits','Hof','7','Hoorn')");
        // Both visits fall on 28-02, exactly seven days back on the same weekday. That is what
        // puts customers 1 and 2 on today's route, in the order of their visit times, 09:00 then
        // 10:00.
        AddHistoryVisit(direct, 1, "2024-02-28 09:00:00", 901, {{4711, 3, 0, 0}});
        AddHistoryVisit(direct, 2, "2024-02-28 10:00:00", 902, {{4711, 4, 1, 0}});
        // The form is created only after the data exists, because the tests expect the grid to be
        // filled on the first show.
        form = std::make_unique<TFormRoute>();
        grid = form->findChild<QTableView*>("DBGridRoute");
        ShowActive(*form);
    }
    void TearDown() override {
        // The form is destroyed before the base teardown runs, the reverse of the order in SetUp.
        form.reset();
        StoreTest::TearDown();
    }
    void Click(const char* name) {
        auto* button = form->findChild<QPushButton*>(name);
        // A missing, hidden or disabled button fails the test here, instead of the click having no
        // effect and a later expectation failing for an unclear reason.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Touch(int row) {
        // Taps the centre of the column 1 cell of the row, as a finger would. Column 1 holds the
        // shop name.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // Collects the displayed text of one column over every model row. In the tests, column 1 is
    // the name and column 3 the state text.
    Rows Column(int column) {
        Rows cells;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            cells.push_back(grid->model()->index(row, column).data().toString().toStdString());
        return cells;
    }
    // isVisible is true only when the widget and all its parents are shown, so it turns false both
    // when a panel is hidden and when the form itself is.
    bool Shown(const char* name) { return form->findChild<QWidget*>(name)->isVisible(); }

    // Kept alive for the whole test so its window title can be checked after a shop is chosen;
    // choosing a shop is expected to write the customer into it.
    TFormZIVOSales mainMenu;
    std::unique_ptr<TFormRoute> form;
    QTableView* grid = nullptr;
};

TEST_F(RouteScreenTest, TodaysShopsAreMovedAndGivenAReasonByTouch) {
    EXPECT_EQ(form->windowTitle().toStdString(), "ZIVO // Route vandaag - 06-03-2024");
    EXPECT_EQ(form->size(), QSize(934, 662));
    EXPECT_EQ(Column(1), (Rows{"Albers", "Bakker"}));
    EXPECT_EQ(Column(3), (Rows{"open", "open"}));
    EXPECT_EQ(form->findChild<QWidget*>("LabelRouteStand")->property("text").toString(), "Bezocht 0 van 2");

    // Selects Bakker in row 1. ButtonOmhoog then swaps it with row 0, and the current row follows
    // the moved shop to 0.
    Touch(1);
    Click("ButtonOmhoog");
    EXPECT_EQ(Column(1), (Rows{"Bakker", "Albers"}));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    EXPECT_FALSE(Shown("PanelRedenen"));
    // While the reason panel is open, ButtonOmlaag is disabled, so the route cannot be reordered
    // with a reason still pending.
    Click("ButtonNietBezocht");
    EXPECT_TRUE(Shown("PanelRedenen"));
    EXPECT_FALSE(form->findChild<QPushButton*>("ButtonOmlaag")->isEnabled());
    // One tap both stores the reason and closes the panel. The state cell becomes "niet bezocht: "
    // followed by the reason text.
    Click("ButtonRedenEigenaarAfwezig");
    EXPECT_FALSE(Shown("PanelRedenen"));
    EXPECT_EQ(Column(3), (Rows{"niet bezocht: Eigenaar afwezig", "open"}));

    Click("ButtonKlantToevoegen");
    // Adding switches to the customer grid and puts focus in the name search, so typed text goes
    // straight into the search. "Gerr" matches only Gerrits.
    EXPECT_TRUE(Shown("DBGridKlanten"));
    EXPECT_TRUE(HoldsFocus(*form, form->findChild<QLineEdit*>("EditZoekKlantnaam")));
    TypeIntoFocus("Gerr");
    ASSERT_EQ(form->findChild<QTableView*>("DBGridKlanten")->model()->rowCount(), 1);
    // Toevoegen returns to the route grid and appends the shop at the end.
    Click("ButtonToevoegen");
    EXPECT_TRUE(Shown("DBGridRoute"));
    EXPECT_EQ(Column(1), (Rows{"Bakker", "Albers", "Gerrits"}));
    // The shop just added is the current one, so Weghalen removes Gerrits and leaves the two known
    // shops.
    Click("ButtonWeghalen");
    EXPECT_EQ(Column(1), (Rows{"Bakker", "Albers"}));
    // The whole touch flow raises no message to the user.
    EXPECT_TRUE(person.events.empty());
}

TEST_F(RouteScreenTest, ChoosingAShopSelectsItsCustomerAndAShopWithOpenOrdersIsNotLeft) {
    // A double tap: a touch, then the second touch that makes it double.
    Touch(0);
    // Touch followed by mouseDClick gives the press, release and double-click sequence of a real
    // double tap. Choosing hides the route form and selects customer 1.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SelectedCustomer, 1);
    EXPECT_EQ(mainMenu.windowTitle().toStdString(), "ZIVO // Sales - 1, Albers, Kade 1, Utrecht");
    // Choosing creates four open orders (status 0) for the customer. The route tests list them as
    // destroy, restock, backorder and aanvul.
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=1 and status=0"), 4);

    ShowActive(*form);
    // Choosing a shop does not count as a visit: both shops still read open when the form is shown
    // again.
    EXPECT_EQ(Column(3), (Rows{"open", "open"}));
    Touch(1);
    // Bakker cannot be chosen while Albers still has open orders. The form stays up, selection and
    // title are unchanged, and the refusal is the last message.
    Click("ButtonSelecteerKlant");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(SelectedCustomer, 1);
    EXPECT_EQ(mainMenu.windowTitle().toStdString(), "ZIVO // Sales - 1, Albers, Kade 1, Utrecht");
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events.back(),
              "inform: Er is nog een klant geselecteerd. Die moet eerst Klaar gemeld of weggegooid worden voordat een "
              "andere klant gekozen kan worden.");
}
