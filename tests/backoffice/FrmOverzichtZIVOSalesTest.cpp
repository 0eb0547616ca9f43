/*
 * Tests the daily overview form on the VisitTest fixture. SetUp selects customer 12 and adds three
 * orders: one open order for customer 12 and two finished ones for customer 325 on different days,
 * with a line under order 5. Helpers find widgets by name, read a label's text with its colour as
 * (red), (green) or (?), and read one column of the order grid through its model. The tests check
 * the layout, the status texts and grid as they are at each show, the Week box, rewriting an order
 * file, opening the webshop check, and the Pakbon and Documenten buttons.
 */
#include "backoffice/DailyOverview.h"
#include "backoffice/DeliveryNoteScreen.h"
#include "backoffice/FrmOverzichtZIVOSales.h"
#include "context/Selection.h"
#include "support/FormChecks.h"
#include "support/VisitFixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

class FrmOverzichtZIVOSalesTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Check webshop builds the URL it opens on this domain.
        Settings.Domein = "shop.example.nl";
        SelectedCustomer = 12;
        SelectedCustomerText = "12, Bakker, Plein 9, Zwolle";
        AddOrder(1, 12, "aanvul");
        // Order 6 is old enough to appear only in the week view, while order 5 shows in the
        // default view.
        AddOrder(5, 325, "restock", "2024-03-04 16:00:00", 1);
        AddOrder(6, 325, "aanvul", "2024-02-28 16:00:00", 1);
        AddLine(5, 1, 4711, 3);
        form = std::make_unique<TFormOverzichtZIVOSales>();
    }
    void TearDown() override {
        form.reset();
        VisitTest::TearDown();
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // pointer; a missing widget fails the test and null comes back.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Shown(const char* label) {
        QLabel* widget = Find<QLabel>(label);
        const QColor colour = widget->palette().color(QPalette::WindowText);
        // Only pure red and the green (0, 128, 0) are named; any other colour gives (?), which
        // makes a wrong colour visible in the failure.
        return widget->text().toStdString() + (colour == QColor(255, 0, 0)   ? " (red)"
                                               : colour == QColor(0, 128, 0) ? " (green)"
                                                                             : " (?)");
    }
    std::vector<std::string> Column(int column) {
        QAbstractItemModel* model = Find<QTableView>("DBGridBestellijst")->model();
        std::vector<std::string> cells;
        // Cells are the model's display data, not what the view paints.
        for (int r = 0; r < model->rowCount(); ++r)
            cells.push_back(model->index(r, column).data().toString().toStdString());
        return cells;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton); }
    std::unique_ptr<TFormOverzichtZIVOSales> form;
};

TEST_F(FrmOverzichtZIVOSalesTest, LayoutAsDesigned) {
    EXPECT_EQ(form->objectName(), "FormOverzichtZIVOSales");
    EXPECT_EQ(form->size(), QSize(984, 662));
    EXPECT_EQ(form->font().pixelSize(), 25);
    ExpectPlaced(*form, {
                            {"PanelFrmOverzicht", "", {0, 0, 984, 662}},
                            {"ButtonHerschrijfBestand", "Herschrijf", {544, 136, 113, 50}},
                            {"CheckBoxWeekoverzicht", "Week", {696, 136, 97, 50}},
                            {"ButtonCloseZIVOOverzicht", "Terug", {848, 8, 113, 74}},
                            {"ButtonCheckWebshop", "Check webshop", {848, 88, 113, 88}},
                            {"DBGridBestellijst", "", {0, 192, 984, 470}},
                        });
    // Labels are checked by their top-left position only.
    for (const auto& [name, place] :
         {std::pair{"LabelOpenBestellingen", QPoint(13, 18)}, std::pair{"LabelFilesTeUploaden", QPoint(13, 54)},
          std::pair{"LabelOverzichtLabelBestellingenvandaag", QPoint(13, 146)}})
        EXPECT_EQ(Find<QLabel>(name)->pos(), place) << name;
    EXPECT_EQ(Find<QLabel>("LabelOverzichtLabelBestellingenvandaag")->text(), "Bestellingen van vandaag");

    QTableView* grid = Find<QTableView>("DBGridBestellijst");
    // Header text and width of each of the eight columns, in order.
    const std::vector<std::pair<QString, int>> columns{{"Nr", 60},      {"Klant", 75},    {"Naam", 200},
                                                       {"Plaats", 125}, {"Bezoek", 140},  {"Status", 75},
                                                       {"Upload", 140}, {"Orderref", 125}};
    ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(columns.size()));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal), columns[c].first);
        EXPECT_EQ(grid->columnWidth(c), columns[c].second);
    }
    EXPECT_EQ(grid->horizontalHeader()->font().pixelSize(), 25);
}

TEST_F(FrmOverzichtZIVOSalesTest, OpeningShowsTheStateOfTheDayAndTheRecentOrders) {
    // An empty file in bestel for order 5 counts as an order still to upload, which turns the
    // second label red.
    WriteFileBytes(folder.File("bestel/5.xml"), "");
    form->show();
    EXPECT_EQ(form->windowTitle(), "ZIVO // Overzicht - 12, Bakker, Plein 9, Zwolle");
    // Order 1 of the selected customer is unfinished, so the open-orders text names customer 12.
    EXPECT_EQ(Shown("LabelOpenBestellingen"), "Er zijn nog bestellingen open van klant 12. (red)");
    EXPECT_EQ(Shown("LabelFilesTeUploaden"), "Er zijn nog bestellingen om te uploaden. (red)");
    // The default view lists orders 1 and 5; order 6 appears only with the Week box checked.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Bakker", "Jansen"}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"2000-01-01", "2000-01-01"}));

    Click("CheckBoxWeekoverzicht");
    // With Week checked, order 6 appears between orders 1 and 5.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "6", "5"}));
    Click("ButtonCloseZIVOOverzicht");
    EXPECT_FALSE(form->isVisible());
    // Closing the form also closes the dataset behind the grid.
    EXPECT_FALSE(dm.cdsDBsBestellijst.Active());

    // With every order finished and the upload file removed, the reopened form shows both labels
    // green, the Week box unchecked again and the grid back at two rows.
    Exec("update bestelling set status=1");
    std::filesystem::remove(folder.File("bestel/5.xml"));
    form->show();
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxWeekoverzicht")->isChecked());
    EXPECT_EQ(Column(0).size(), 2u);
    EXPECT_EQ(Shown("LabelOpenBestellingen"), "Alle bestellingen klaar gemeld. (green)");
    EXPECT_EQ(Shown("LabelFilesTeUploaden"), "Alle bestellingen zijn ge-upload. (green)");
}

TEST_F(FrmOverzichtZIVOSalesTest, HerschrijfAndCheckWebshop) {
    form->show();
    // Row 1 is order 5 in the default view.
    Find<QTableView>("DBGridBestellijst")->selectRow(1);
    Click("ButtonHerschrijfBestand");
    // The second press finds a dated text file for order 5 already there, reports it and
    // overwrites nothing.
    EXPECT_TRUE(Written("bestel/5.xml"));
    Click("ButtonHerschrijfBestand");
    // Check webshop opens a URL built on the Domein setting with no message before it.
    Click("ButtonCheckWebshop");
    EXPECT_EQ(
        person.events,
        (std::vector<std::string>{
            "inform: Er staat al een bestand " + folder.File("bestel/20240305/5.txt") +
                ". Overschrijven mag niet, dus wegschrijven lukt niet.",
            "open: https://shop.example.nl/site/api/orderinfo.php?username=bus&password=s3cret-token&output=html"}));
}

TEST_F(FrmOverzichtZIVOSalesTest, PakbonOpensTheNoteOfTheSelectedOrdersVisit) {
    ExpectPlaced(*form, {{"ButtonPakbon", "Pakbon", {696, 78, 113, 50}}});
    WriteFileBytes(folder.File("bestel/5.xml"), "");  // both status texts at their longest
    form->show();
    ExpectInFreeSpace(*form, "ButtonPakbon");
    TDeliveryNoteScreen shown;
    // Captures the screen object when Pakbon is shown, so the test can read which visit it loaded.
    person.OnShow(Screen::Pakbon, [&] { shown = person.Shown<TDeliveryNoteScreen>(); });
    Click("ButtonPakbon");  // order 1 is open
    Find<QTableView>("DBGridBestellijst")->selectRow(1);
    // Order 5 is finished, so its note opens: customer 325 at that order's visit time, holding
    // order 5 only.
    Click("ButtonPakbon");
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Een pakbon kan alleen als de bestelling klaar gemeld is",
                                        "show: " + std::to_string(static_cast<int>(Screen::Pakbon))}));
    EXPECT_EQ(shown.note.visit.customer, 325);
    EXPECT_EQ(FormatYmdHm(shown.note.visit.moment), "20240304 16:00");
    EXPECT_EQ(shown.note.orders, std::vector<int>{5});
}

TEST_F(FrmOverzichtZIVOSalesTest, DocumentenOpensTheSavedDocumentsFromFreeSpace) {
    ExpectPlaced(*form, {{"ButtonDocumenten", "Documenten", {544, 78, 145, 50}}});
    WriteFileBytes(folder.File("bestel/5.xml"), "");  // both status texts at their longest
    form->show();
    ExpectInFreeSpace(*form, "ButtonDocumenten");
    // The click only shows the documents screen, with no message first.
    Click("ButtonDocumenten");
    EXPECT_EQ(person.events, std::vector<std::string>{"show: " + std::to_string(static_cast<int>(Screen::Documenten))});
}
