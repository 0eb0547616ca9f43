/*
 * Tests the backup settings form: its layout, the checks on the passphrase and backup folder, and
 * restoring a backup through a file dialog, a passphrase box and a confirmation question. The
 * fixture pins the clock so a backup made during a test shows a predictable time in the restore
 * messages. The `stick` folder serves as the backup folder. `person.events` records every inform
 * and ask message the form raises, and `person.Answers` queues the replies to its questions.
 */
#include "backup/Backup.h"
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "settings/FrmReservekopie.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "support/qt/BoxWatch.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
using Rows = std::vector<std::string>;
constexpr const char* kPassphrase = "Bus 07 wachtwoord";

class BackupScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Pins the clock. The restore messages below show the backup's time in day-month-year
        // order with hours and minutes, taken from this fixed moment.
        SetFixedClock(LocalTime{2024, 3, 5, 19, 5, 0});
        stick = folder.File("stick");
    }
    QLineEdit* Field(const char* name) { return form.findChild<QLineEdit*>(name); }
    std::string Label(const char* name) { return form.findChild<QLabel*>(name)->text().toStdString(); }
    void Click(const char* name) { form.findChild<QPushButton*>(name)->click(); }
    // Clears the field before typing, so text from an earlier loop iteration is not prepended to
    // the new text.
    void Type(const char* name, const QString& text) {
        Field(name)->clear();
        QTest::keyClicks(Field(name), text);
    }
    // "Reservekopie terugzetten": the file typed as a full path into Qt's file dialog, then
    // the passphrase into its box.
    void Restore(const std::string& file, const QString& passphrase) {
        // Both modal handlers are armed before the click, because the click opens the file dialog
        // modally and does not return until it closes. The passphrase box handler is nested so it
        // is ready when accepting the file leads to that box.
        WhenModalIsUp<QFileDialog>([this, file, passphrase](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            // The file dialog must open in the configured backup folder. For this to hold, the
            // caller must have saved the settings with `stick` as the folder first.
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), stick);
            WhenModalIsUp<TFormWachtwoordReservekopie>([passphrase](TFormWachtwoordReservekopie& box) {
                EXPECT_EQ(box.windowTitle().toStdString(), "Wachtwoord reservekopie");
                auto* field = box.findChild<QLineEdit*>("EditWachtwoord");
                EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                QTest::keyClicks(field, passphrase);
                box.findChild<QPushButton*>("ButtonWachtwoordOK")->click();
            });
            dialog.selectFile(QString::fromStdString(file));
            static_cast<QDialog&>(dialog).accept();
        });
        Click("ButtonReservekopieTerugzetten");
    }

    std::string stick;
    TFormReservekopie form;
};
}  // namespace

// `ExpectPlaced` checks each widget's object name, its text and its exact geometry as x, y, width
// and height.
TEST_F(BackupScreenTest, LayoutWithHiddenPassphraseFields) {
    EXPECT_EQ(form.windowTitle().toStdString(), "ZIVO // Reservekopie");
    ExpectPlaced(form, {{"LabelWachtwoordReservekopie", "Wachtwoord reservekopie", {24, 24, 300, 30}},
                        {"EditWachtwoordReservekopie", "", {340, 20, 336, 38}},
                        {"LabelWachtwoordHerhalen", "Nog een keer", {24, 70, 300, 30}},
                        {"EditWachtwoordHerhalen", "", {340, 66, 336, 38}},
                        {"LabelMapReservekopie", "Map reservekopie", {24, 144, 300, 30}},
                        {"EditMapReservekopie", "", {340, 140, 336, 38}},
                        {"ButtonReservekopieTerugzetten", "Reservekopie terugzetten", {24, 307, 220, 89}},
                        {"ButtonReservekopieOK", "OK", {376, 307, 140, 89}},
                        {"ButtonReservekopieTerug", "Terug", {536, 307, 140, 89}}});
    // Both passphrase fields mask what is typed.
    for (const char* name : {"EditWachtwoordReservekopie", "EditWachtwoordHerhalen"})
        EXPECT_EQ(Field(name)->echoMode(), QLineEdit::Password) << name;
    for (const char* name : {"LabelWachtwoordStand", "LabelMapUitleg", "LabelLaatsteReservekopie",
                             "ButtonReservekopieTerugzetten", "ButtonReservekopieOK"})
        ExpectInFreeSpace(form, name);
}

TEST_F(BackupScreenTest, ThePassphraseIsTypedTwiceAndKeptWithTheFolder) {
    ShowActive(form);
    EXPECT_EQ(Label("LabelWachtwoordStand"), "Er is nog geen wachtwoord ingesteld.");
    EXPECT_EQ(Label("LabelLaatsteReservekopie"), "Nog geen reservekopie");
    struct Case {
        QString first, second, folder;
        std::string told;
    };
    // Each case must be refused with exactly one message. The cases are a mismatch in the last
    // letter only, a four-character passphrase against the eight-character minimum, and a folder
    // that is relative because it lacks the leading slash.
    for (const Case& c : {Case{kPassphrase, "Bus 07 wachtwoorD", "", "inform: De twee wachtwoorden zijn niet gelijk."},
                          Case{"kort", "kort", "", "inform: Het wachtwoord moet minstens 8 tekens hebben."},
                          Case{kPassphrase, kPassphrase, "stick",
                               "inform: De map reservekopie moet een volledig pad zijn, beginnend met /."}}) {
        // Cleared per case so the comparison sees only this case's message.
        person.events.clear();
        Type("EditWachtwoordReservekopie", c.first);
        Type("EditWachtwoordHerhalen", c.second);
        Type("EditMapReservekopie", c.folder);
        Click("ButtonReservekopieOK");
        EXPECT_EQ(person.events, Rows{c.told});
        EXPECT_TRUE(form.isVisible());
        // A refused OK stores nothing, so the passphrase stays empty after every case.
        EXPECT_EQ(Settings.backupPassphrase, "");
    }
    Type("EditWachtwoordReservekopie", kPassphrase);
    Type("EditWachtwoordHerhalen", kPassphrase);
    Type("EditMapReservekopie", QString::fromStdString(stick));
    Click("ButtonReservekopieOK");
    EXPECT_FALSE(form.isVisible());
    // Rereads the settings so the checks below see what reached the file, not only the in-memory
    // values.
    LoadSettings();
    EXPECT_EQ(Settings.backupPassphrase, kPassphrase);
    EXPECT_EQ(Settings.backupFolder, stick);
    // The passphrase must not appear as typed anywhere in the settings file.
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()).find(kPassphrase), std::string::npos) << "stored in base64";

    // Opened again: the passphrase stays unless a new one is typed twice.
    ShowActive(form);
    // On reopening, the stored passphrase is never shown again; only the status label tells that
    // one exists.
    EXPECT_EQ(Field("EditWachtwoordReservekopie")->text(), "");
    EXPECT_EQ(Label("LabelWachtwoordStand"), "Er is een wachtwoord ingesteld; leeg laten houdt het.");
    EXPECT_EQ(Field("EditMapReservekopie")->text().toStdString(), stick);
    // OK with both passphrase fields left empty keeps the stored passphrase.
    Click("ButtonReservekopieOK");
    EXPECT_EQ(Settings.backupPassphrase, kPassphrase);
}

// The backup holds one customer row, which is deleted before restoring. The row count then shows
// whether a restore took place.
TEST_F(BackupScreenTest, RestoreChoosesTheFileAsksThePassphraseAndThenTheQuestion) {
    SaveBackupSettings(kPassphrase, stick);
    Exec("insert into klantlijst (klantnummer,achternaam) values (325,'Jansen')");
    const std::string path = MakeBackup();
    Exec("delete from klantlijst");
    ShowActive(form);

    Restore(path, "verkeerd wachtwoord");
    EXPECT_EQ(person.events, Rows{"inform: De reservekopie kan niet worden gelezen: het wachtwoord is onjuist"});
    // With a wrong passphrase the backup is not read, so the table stays empty.
    EXPECT_EQ(QueryInt("select count(*) from klantlijst"), 0);

    person.events.clear();
    // The confirmation question is answered No, and the data must stay as it is.
    person.Answers({Answer::No});
    Restore(path, kPassphrase);
    EXPECT_EQ(person.events, Rows{"ask: Alle gegevens op deze computer worden vervangen door de reservekopie van "
                                  "05-03-2024 19:05. Doorgaan?"});
    EXPECT_EQ(QueryInt("select count(*) from klantlijst"), 0) << "No changes nothing";

    person.events.clear();
    person.Answers({Answer::Yes});
    // The restore counter is read before the restore, so the test checks that exactly one more
    // restore is counted.
    const unsigned restores = RestoresDone();
    Restore(path, kPassphrase);
    EXPECT_EQ(QueryInt("select count(*) from klantlijst"), 1);
    EXPECT_EQ(RestoresDone(), restores + 1);
    ASSERT_FALSE(person.events.empty());
    EXPECT_TRUE(person.events.back().starts_with("inform: De reservekopie van 05-03-2024 19:05 is teruggezet."));
}
