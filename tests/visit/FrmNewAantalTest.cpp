#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "ui/SpinEdit.h"
#include "visit/FrmNewAantal.h"
#include "visit/QuantityDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QuantityDialogScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec("insert into bestelling values(17,325,now(),0,null,'backorder',null)");
        Exec("insert into bestelregels values(17,3,4711,5)");
        // The where clause limits the opened orders to order 17.
        dm.DBsBestel.SetLine(7, "where bestelnummer=17");
        dm.OpenBestel();
        form = std::make_unique<TFormNewAantal>();
        spin = form->findChild<SpinEdit*>("SpinEditNewAantal");
        tens = form->findChild<QComboBox*>("ComboBox10tal");
        units = form->findChild<QComboBox*>("ComboBox1tal");
    }
    // The line's quantity as the caller hands it over; the person acts while the dialog is shown.
    int EditWith(std::function<void()> act) {
        // EditLineQuantity brings up the dialog, and this callback attaches the form to the shown
        // state and shows it so act runs while it is open.
        person.OnShow(Screen::NewAantal, [&] {
            form->Attach(person.shownState);
            form->show();
            act();
        });
        // The returned Tag is 1 when the new quantity was written and 0 when not, as the closing
        // cases check.
        return EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst").Tag;
    }
    void TypeQuantity(const QString& text) {
        // Clearing first makes the typed text replace the current quantity.
        spin->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(spin, text);
    }
    void Click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
    // Read from the database, so it reflects only what was actually written.
    int Quantity() { return QueryInt("select aantal from bestelregels where linenummer=3"); }

    std::unique_ptr<TFormNewAantal> form;
    SpinEdit* spin = nullptr;
    QComboBox* tens = nullptr;
    QComboBox* units = nullptr;
};

TEST_F(QuantityDialogScreenTest, LayoutAsBuilt) {
    EXPECT_EQ(form->windowTitle(), "ZIVOSales // Nieuw aantal");
    EXPECT_EQ(form->size(), QSize(554, 290));
    EXPECT_EQ(form->font().pixelSize(), 25);
    ExpectPlaced(*form, {{"PanelNewAantal", "", {0, 0, 554, 290}},
                         {"LabelNewAantal", "Nieuwe aantal", {16, 40, 157, 30}},
                         {"SpinEditNewAantal", "", {200, 37, 113, 40}},
                         {"ComboBox10tal", "", {336, 16, 209, 38}},
                         {"ComboBox1tal", "", {336, 60, 209, 38}},
                         {"ButtonNewAantalOK", "OK", {56, 136, 120, 100}},
                         {"ButtonNewAantalAnnuleer", "Terug", {288, 136, 120, 100}}});
    EXPECT_EQ(spin->WholeValue(), 1);
    EXPECT_EQ(tens->currentText(), "Voeg tiental toe");
    // Item 0 is the prompt, so item i of the tens list is i×10 and item i of the units list is i.
    EXPECT_EQ(tens->itemText(9), "90");
    EXPECT_EQ(units->currentText(), "Voeg aantal toe");
    EXPECT_EQ(units->itemText(9), "9");
    EXPECT_EQ(TabOrder(*form, "SpinEditNewAantal"),
              (std::vector<std::string>{"SpinEditNewAantal", "ButtonNewAantalOK", "ButtonNewAantalAnnuleer",
                                        "ComboBox10tal", "ComboBox1tal"}));
}

TEST_F(QuantityDialogScreenTest, ShowsTheCallersTitleAndQuantityWithTheFocusOnTheQuantity) {
    EditWith([&] {
        EXPECT_EQ(form->windowTitle(), "ZIVOSales // Nieuw aantal voor APN 4711 uit aanvullijst");
        EXPECT_EQ(spin->WholeValue(), 5);
        EXPECT_TRUE(HoldsFocus(*form, spin));
    });
}

TEST_F(QuantityDialogScreenTest, ListsAddTensAndUnitsAndGoBackToTheirPrompt) {
    EditWith([&] {
        TypeQuantity("4");
        // 4 + 20 from the tens list + 3 from the units list gives 27.
        QTest::keyClicks(tens, "2");  // chooses "20"
        QTest::keyClicks(units, "3");
        EXPECT_EQ(spin->WholeValue(), 27);
        // Each choice sends its list back to the prompt at index 0 and moves the focus to OK.
        EXPECT_EQ(tens->currentIndex(), 0);
        EXPECT_EQ(units->currentIndex(), 0);
        EXPECT_TRUE(HoldsFocus(*form, form->findChild<QPushButton*>("ButtonNewAantalOK")));
        tens->setCurrentIndex(5);  // set from code: no choice
        EXPECT_EQ(spin->WholeValue(), 27);
        Click("ButtonNewAantalOK");
    });
    EXPECT_EQ(Quantity(), 27);
}

TEST_F(QuantityDialogScreenTest, OkAndEnterReleasedWriteTerugDoesNot) {
    struct Case {
        const char* name;
        std::function<void()> close;
        int tag;
        int quantity;
    };
    // Enter writes only when it is released. A press followed by closing leaves 5 and Tag 0, the
    // same as Terug.
    const std::vector<Case> cases = {
        {"OK", [&] { Click("ButtonNewAantalOK"); }, 1, 12},
        {"Enter released", [&] { QTest::keyRelease(spin, Qt::Key_Return); }, 1, 12},
        {"Terug", [&] { Click("ButtonNewAantalAnnuleer"); }, 0, 5},
        {"Enter pressed only",
         [&] {
             QTest::keyPress(spin, Qt::Key_Return);
             form->close();
         },
         0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from 5.
        Exec("update bestelregels set aantal=5");
        const int tag = EditWith([&] {
            TypeQuantity("12");
            c.close();
        });
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(Quantity(), c.quantity);
        EXPECT_FALSE(form->isVisible());
    }
}
