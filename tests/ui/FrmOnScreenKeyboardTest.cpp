// The on-screen keyboard on the real screens: a touch on a field one types into asks Qt's
// input method for the keyboard; scan fields and whole-number fields never do and send it
// away; the touched field stays above it. The form tests' input method records the requests.
#include "counting/FrmDagafsluiting.h"
#include "settings/FrmInstellingen.h"
#include "support/TestDatabase.h"
#include "ui/OnScreenKeyboard.h"
#include "visit/CustomerSelection.h"
#include "visit/FrmKlantlijst.h"
#include "visit/FrmSchapcontrole.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethod>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class OnScreenKeyboardTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht')");
        Settings.OnScreenKeyboard = true;
        SaveSettings(Settings);  // the settings screen reads the file again
        QGuiApplication::inputMethod()->hide();
    }
    template <class Screen>
    Screen* Open() {
        auto screen = std::make_unique<Screen>();
        Screen* shown = screen.get();
        shown->show();
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        screen_ = std::move(screen);
        return shown;
    }
    // A finger on the field: the touch screen's press and release, which Qt hands to the
    // field as a mouse click.
    void Touch(const char* name) {
        QWidget* field = screen_->findChild<QWidget*>(name);
        ASSERT_NE(field, nullptr) << name;
        const QPoint centre = field->rect().center();
        static QPointingDevice* const touchScreen = QTest::createTouchDevice();
        QTest::touchEvent(field, touchScreen).press(0, centre, field);
        QTest::touchEvent(field, touchScreen).release(0, centre, field);
        QCoreApplication::processEvents();
    }
    static bool KeyboardShown() { return QGuiApplication::inputMethod()->isVisible(); }
    QWidget* Field(const char* name) { return screen_->findChild<QWidget*>(name); }

    OnScreenKeyboard keyboard;
    std::unique_ptr<QDialog> screen_;
};

TEST_F(OnScreenKeyboardTest, ATouchOnATypingFieldBringsItUpAScanOrNumberFieldNever) {
    struct Case {
        const char* field;
        bool shown;
    };
    Open<TFormKlantlijst>();
    EXPECT_FALSE(KeyboardShown()) << "the search field has the focus from the start, not by a touch";
    Touch("EditZoekKlantnaam");
    EXPECT_TRUE(KeyboardShown());

    SearchCustomers("");
    ASSERT_TRUE(SelectCustomer());
    Open<TFormSchapcontrole>();
    for (const Case& c : {Case{"EditScanReturnAndDestroy", false}, Case{"EditScanRestock", false},
                          Case{"SpinEditRetourAantal", false}}) {
        SCOPED_TRACE(c.field);
        Touch(c.field);
        EXPECT_EQ(KeyboardShown(), c.shown);
    }

    Open<TFormDagafsluiting>();
    for (const Case& c : {Case{"EditScanTelling", false}, Case{"SpinEditTelaantal", false}}) {
        SCOPED_TRACE(c.field);
        Touch(c.field);
        EXPECT_EQ(KeyboardShown(), c.shown);
    }

    Open<TFormInstellingen>();
    for (const Case& c : {Case{"EditFilUser", true}, Case{"SpinEditFiliaalnr", false}, Case{"EditSQLDB_Host", true},
                          Case{"EditFilToken", true}, Case{"ButtonInstellingenAnnuleren", false}}) {
        SCOPED_TRACE(c.field);
        Touch(c.field);
        EXPECT_EQ(KeyboardShown(), c.shown);
    }
}

TEST_F(OnScreenKeyboardTest, SwitchedOffItStaysAway) {
    Settings.OnScreenKeyboard = false;
    Open<TFormKlantlijst>();
    Touch("EditZoekKlantnaam");
    EXPECT_FALSE(KeyboardShown());
}

TEST_F(OnScreenKeyboardTest, TheScreenMovesUpWhileTheKeyboardWouldCoverTheFieldAndBackAfterwards) {
    QDialog* screen = Open<TFormInstellingen>();
    const QPoint placed = screen->pos();
    const QRect keys = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
    auto bottomOf = [&](const char* name) { return Field(name)->mapToGlobal(QPoint(0, Field(name)->height())).y(); };
    ASSERT_GT(bottomOf("EditSQLDB_PassWord"), keys.top()) << "the case needs a field that the keyboard covers";

    Touch("EditSQLDB_PassWord");
    ASSERT_TRUE(KeyboardShown());
    QTRY_VERIFY(bottomOf("EditSQLDB_PassWord") <= keys.top());
    EXPECT_GT(Field("EditSQLDB_PassWord")->mapToGlobal(QPoint(0, 0)).y(), 0);

    Touch("EditWebsite");  // clear of the keyboard where the screen belongs
    EXPECT_TRUE(KeyboardShown());
    QTRY_COMPARE(screen->pos(), placed);

    Touch("EditSQLDB_PassWord");
    QTRY_VERIFY(bottomOf("EditSQLDB_PassWord") <= keys.top());

    for (const char* away : {"SpinEditFiliaalnr", "LabelSQLDB"}) {  // a field of numbers, or beside any field
        SCOPED_TRACE(away);
        Touch("EditSQLDB_PassWord");
        QTRY_VERIFY(screen->pos() != placed);
        Touch(away);
        EXPECT_FALSE(KeyboardShown());
        QTRY_COMPARE(screen->pos(), placed);
    }
}
