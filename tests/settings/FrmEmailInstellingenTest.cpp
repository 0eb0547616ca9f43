/*
 * Tests the e-mail settings screen: it is reached through a button on the general settings screen,
 * shows the stored mail values with the password masked, and on OK writes them to the settings
 * file and to the global Settings. Terug discards edits. SetUp saves a known set of mail settings.
 * The form member is built with the fixture, before SetUp runs, so the values checked after show
 * are the ones read at show time, not at construction.
 */
#include "base/Base64.h"
#include "base/TextFile.h"
#include "settings/FrmEmailInstellingen.h"
#include "settings/FrmInstellingen.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

class FrmEmailInstellingenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        TSettings stored = Settings;
        stored.mailServer = "smtp.zivo-groothandel.nl";
        stored.mailPort = 465;
        stored.mailUser = "bus07";
        stored.mailPassword = "Mail-Geheim-4711";
        stored.mailSender = "bus07@zivo-groothandel.nl";
        SaveSettings(stored);
    }
    template <typename T = QLineEdit>
    T* Field(const char* name) {
        // Looks up a control on the form by object name and type through ControlOf; the type
        // defaults to QLineEdit.
        return ControlOf<T>(form, name);
    }

    TFormEmailInstellingen form;
};

TEST_F(FrmEmailInstellingenTest, TheSettingsScreenOpensItFromFreeSpace) {
    TFormInstellingen settings;
    // The button must sit at the given rectangle with that caption, and must overlap no other
    // control.
    ExpectPlaced(settings, {{"ButtonEmailInstellingen", "E-mail instellingen", {604, 504, 190, 89}}});
    ExpectInFreeSpace(settings, "ButtonEmailInstellingen");
    settings.findChild<QPushButton*>("ButtonEmailInstellingen")->click();
    // Clicking it raises a "show:" event carrying the numeric value of Screen::EmailInstellingen.
    EXPECT_EQ(person.events, std::vector<std::string>{"show: " + std::to_string(int(Screen::EmailInstellingen))});
}

TEST_F(FrmEmailInstellingenTest, ItShowsTheStoredValuesWithTheMaskedPasswordAndOkSavesThem) {
    EXPECT_EQ(form.windowTitle().toStdString(), "ZIVO // E-mail instellingen");
    for (const char* name :
         {"EditMailServer", "SpinEditMailPoort", "EditMailGebruiker", "EditMailWachtwoord", "EditMailAfzender",
          "CheckBoxPakbonMailen", "ButtonTestEmail", "ButtonEmailOK", "ButtonEmailTerug"})
        ExpectInFreeSpace(form, name);
    form.show();
    EXPECT_EQ(Field("EditMailServer")->text(), "smtp.zivo-groothandel.nl");
    EXPECT_EQ(Field<SpinEdit>("SpinEditMailPoort")->WholeValue(), 465);
    EXPECT_EQ(Field("EditMailWachtwoord")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Field<QCheckBox>("CheckBoxPakbonMailen")->text(), "Pakbon mailen na ondertekenen");
    EXPECT_FALSE(Field<QCheckBox>("CheckBoxPakbonMailen")->isChecked());

    Field("EditMailWachtwoord")->setText("Nieuw-Geheim-12");
    Field<QCheckBox>("CheckBoxPakbonMailen")->setChecked(true);
    // OK hides the form and writes the file with CRLF line ends.
    Field<QPushButton>("ButtonEmailOK")->click();
    EXPECT_FALSE(form.isVisible());
    const std::string file = ReadFileBytes(SettingsFilePath());
    // The password is stored as the Base64 encoding of the typed text, not as the text itself.
    EXPECT_NE(file.find("Wachtwoord=" + Base64Encode("Nieuw-Geheim-12") + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("PakbonMailen=1\r\n"), std::string::npos);
    // OK also updates the global Settings, not only the file.
    EXPECT_TRUE(Settings.mailSignedDeliveryNote);

    form.show();
    Field("EditMailServer")->setText("elders.nl");
    // Terug throws away the edited server, so Settings keeps the saved value.
    Field<QPushButton>("ButtonEmailTerug")->click();
    EXPECT_EQ(Settings.mailServer, "smtp.zivo-groothandel.nl") << "Terug saves nothing";
}
