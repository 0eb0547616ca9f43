/*
 * The settings dialog shows the global Settings in its fields and writes them back on OK. FormShow
 * reloads Settings and fills the fields. OK builds a TSettings that copies Settings with this
 * screen's fields overwritten (EditedSettings), passes it to ConfirmSettings, closes, and may
 * offer a first download. The other buttons test the web shop values or the printer as typed,
 * create the local database, or open the backup and mail screens modally. webShopCheck_ holds the
 * result of the web shop test between "Test verbinding" and OK, and is forgotten on each show.
 */
#include "settings/FrmInstellingen.h"

#include "backup/Backup.h"
#include "base/PersonPort.h"
#include "context/Printing.h"
#include "settings/LocalDatabase.h"
#include "settings/SettingsScreen.h"
#include "store/Schema.h"
#include "ui/DocumentPdf.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {
// Makes an empty label in the small font, for values that FormShow fills in.
QLabel* SmallLabel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    QLabel* label = MakeLabel(parent, name, QString(), x, y, w, h);
    label->setFont(TouchFont(15));
    return label;
}

// Long values show from their start, as a person reads them.
void ShowText(QLineEdit* edit, const std::string& text) {
    edit->setText(Q(text));
    edit->setCursorPosition(0);
}

// Makes a combo box without a label; the caller fills its items.
QComboBox* MakeComboBox(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, w, h);
    return box;
}
}  // namespace

TFormInstellingen::TFormInstellingen(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormInstellingen", "ZIVO // Instellingen", 934, 612, 25);
    QWidget* panel = MakePanel(this, "PanelInstellingen");
    MakeLabel(panel, "LabelKetenCode", "Keten code", 32, 104, 124, 30);
    EditKetenCode = MakeEdit(panel, "EditKetenCode", 216, 101, 249, 38);
    // The chain code is at most 3 characters.
    EditKetenCode->setMaxLength(3);
    MakeLabel(panel, "LabelFiliaalnummer", "Filiaalnummer", 32, 148, 155, 30);
    SpinEditFiliaalnr = MakeSpinEdit(panel, "SpinEditFiliaalnr", 344, 145, 121, 40, 0);
    MakeLabel(panel, "LabelPersnr", "Personeelsnummer", 488, 16, 210, 30);
    SpinEditPersnr = MakeSpinEdit(panel, "SpinEditPersnr", 800, 13, 121, 40, 0);
    MakeLabel(panel, "LabelWebsite", "Domein", 488, 62, 85, 30);
    EditWebsite = MakeEdit(panel, "EditWebsite", 672, 59, 249, 38);
    MakeLabel(panel, "LabelUsername", "Username", 488, 102, 110, 30);
    EditFilUser = MakeEdit(panel, "EditFilUser", 672, 101, 249, 38);
    MakeLabel(panel, "LabelFilToken", "Token", 488, 148, 68, 30);
    EditFilToken = MakeMaskedEdit(panel, "EditFilToken", 672, 145, 249, 38);
    MakeLabel(panel, "LabelSQLDB", "Lokale database", 28, 265, 177, 30);
    MakeLabel(panel, "LabelSQLDB_Host", "SQLserver", 26, 307, 111, 30);
    EditSQLDB_Host = MakeEdit(panel, "EditSQLDB_Host", 211, 304, 350, 38);
    MakeLabel(panel, "LabelSQLDB_DBnaam", "Databasenaam", 26, 348, 163, 30);
    EditSQLDB_DBnaam = MakeEdit(panel, "EditSQLDB_DBnaam", 211, 348, 350, 38);
    MakeLabel(panel, "LabelSQLDB_User", "Gebruikersnaam", 26, 392, 179, 30);
    EditSQLDB_User = MakeEdit(panel, "EditSQLDB_User", 211, 392, 350, 38);
    MakeLabel(panel, "LabelSQLDB_PassWord", "Wachtwoord", 26, 436, 140, 30);
    EditSQLDB_PassWord = MakeMaskedEdit(panel, "EditSQLDB_PassWord", 211, 436, 350, 38);
    // The delivery note's company details and option, in the free row under the web shop
    // values and right of the database values.
    MakeLabel(panel, "LabelBedrijfsnaam", "Bedrijfsnaam", 32, 198, 160, 30);
    EditBedrijfsnaam = MakeEdit(panel, "EditBedrijfsnaam", 216, 195, 249, 38);
    MakeLabel(panel, "LabelBedrijfsadres", "Bedrijfsadres", 488, 198, 160, 30);
    EditBedrijfsadres = MakeEdit(panel, "EditBedrijfsadres", 672, 195, 249, 38);
    CheckBoxPakbonNaKlaar = MakeCheckBox(panel, "CheckBoxPakbonNaKlaar", "Pakbon na Klaar", 600, 256, 321, 38);
    LabelKlantLijstRowCount = SmallLabel(panel, "LabelKlantLijstRowCount", 672, 317, 249, 18);
    LabelAssortimentRowCount = SmallLabel(panel, "LabelAssortimentRowCount", 672, 341, 249, 18);
    LabelVersienr = SmallLabel(panel, "LabelVersienr", 817, 480, 104, 18);
    // The scanner's options, in the free space to the right of the local database.
    CheckBoxScanGeluid = MakeCheckBox(panel, "CheckBoxScanGeluid", "Geluid bij scannen", 600, 400, 321, 34);
    QLabel* scanPause =
        MakeWrappedLabel(panel, "LabelScanPauze", "Scanner: hoogstens zoveel ms tussen twee tekens", 600, 436, 190, 40);
    // Its height measured again in its own small font, so that it keeps to its lines and
    // leaves the row of buttons below it free.
    scanPause->setFont(TouchFont(15));
    // Keeps at least 40 pixels, and more when the text wraps to more lines at width 190.
    scanPause->resize(190, std::max(40, scanPause->heightForWidth(190)));
    SpinEditScanPauze = MakeSpinEdit(panel, "SpinEditScanPauze", 800, 436, 121, 40, kDefaultScannerKeyGapMs);
    ButtonInstellingenOK = MakeButton(panel, "ButtonInstellingenOK", "OK", 248, 504, 97, 89);
    ButtonInstellingenAnnuleren = MakeButton(panel, "ButtonInstellingenAnnuleren", "Terug", 502, 504, 92, 89);
    ButtonLocalMySQLdb = MakeWrappedButton(panel, "ButtonLocalMySQLdb", "Maak lokale database", 808, 504, 113, 89);
    CheckBoxSchermtoetsenbord =
        MakeCheckBox(panel, "CheckBoxSchermtoetsenbord", "Schermtoetsenbord", 600, 364, 321, 34);
    // Tests the web shop values as typed, in the free corner left of OK.
    ButtonTestVerbinding = MakeWrappedButton(panel, "ButtonTestVerbinding", "Test verbinding", 32, 504, 170, 89);
    // The backups' passphrase and folder, and the restore of a backup, between OK and "Terug".
    ButtonReservekopie = MakeWrappedButton(panel, "ButtonReservekopie", "Reservekopie", 358, 504, 134, 89);

    // Where documents are printed, in the free rows above the chain code.
    MakeLabel(panel, "LabelPrinter", "Printer", 32, 16, 110, 30);
    ComboBoxPrinter = MakeComboBox(panel, "ComboBoxPrinter", 150, 10, 315, 40);
    MakeLabel(panel, "LabelPapier", "Papier", 32, 61, 110, 30);
    ComboBoxPapier = MakeComboBox(panel, "ComboBoxPapier", 150, 56, 180, 40);
    // The items are added in kPaperChoices order. The combo's index is read back as an index into
    // kPaperChoices in ButtonTestafdrukClick and EditedSettings, but FillPrinterChoice sets it
    // from the paper value's number, so the two agree while kPaperChoices lists the choices in
    // that numeric order.
    for (PaperChoice choice : kPaperChoices) ComboBoxPapier->addItem(Q(PaperChoiceName(choice)));
    ButtonTestafdruk = MakeButton(panel, "ButtonTestafdruk", "Testafdruk", 340, 56, 125, 40);
    // The mail server's own screen, in the free space between "Terug" and "Maak lokale database".
    ButtonEmailInstellingen =
        MakeWrappedButton(panel, "ButtonEmailInstellingen", "E-mail instellingen", 604, 504, 190, 89);

    connect(ButtonInstellingenOK, &QPushButton::clicked, this, [this] { ButtonInstellingenOKClick(); });
    connect(ButtonInstellingenAnnuleren, &QPushButton::clicked, this, [this] { ButtonInstellingenAnnulerenClick(); });
    connect(ButtonLocalMySQLdb, &QPushButton::clicked, this, [this] { ButtonLocalMySQLdbClick(); });
    connect(ButtonTestVerbinding, &QPushButton::clicked, this, [this] { ButtonTestVerbindingClick(); });
    connect(ButtonTestafdruk, &QPushButton::clicked, this, [this] { ButtonTestafdrukClick(); });
    connect(ButtonReservekopie, &QPushButton::clicked, this, [this] { ButtonReservekopieClick(); });
    connect(ButtonEmailInstellingen, &QPushButton::clicked, this, [this] { ButtonEmailInstellingenClick(); });
    RegisterScreen(Screen::Instellingen, this);
}

void TFormInstellingen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFormInstellingen::FormShow() {
    RunHandler([this] {
        // A test result from an earlier showing does not count for this one's OK.
        webShopCheck_.Forget();
        // Settings is read again so that the fields show what is stored now.
        LoadSettings();
        FillSettingsScreen();
        SetLabelText(LabelVersienr, Q(VersionLabelText()));
        SetLabelText(LabelAssortimentRowCount, Q(HighestApnText()));
        SetLabelText(LabelKlantLijstRowCount, Q(HighestCustomerText()));
    });
}

void TFormInstellingen::ButtonInstellingenOKClick() {
    RunHandler([this] {
        // The fields are read before close.
        const TSettings edited = EditedSettings();
        const bool connected = ConfirmSettings(edited);
        close();
        // ConfirmSettings' result is combined with webShopCheck_, which is asked about the domain,
        // user and token being saved. The first download is offered only when both agree, and only
        // after the dialog has closed.
        if (connected && webShopCheck_.PassedWith({edited.Domein, edited.filuser, edited.filtoken}))
            OfferFirstDownload();
    });
}

void TFormInstellingen::ButtonInstellingenAnnulerenClick() {
    RunHandler([this] { close(); });
}

void TFormInstellingen::ButtonLocalMySQLdbClick() {
    // Uses the database name as typed, not the stored one.
    RunHandler([this] { CreateLocalDatabase(L(EditSQLDB_DBnaam->text())); });
}

void TFormInstellingen::ButtonTestVerbindingClick() {
    RunHandler([this] {
        // Tests the typed values without storing them.
        webShopCheck_.Test({L(EditWebsite->text()), L(EditFilUser->text()), L(EditFilToken->text())});
    });
}

// Prints with the printer and paper as they are chosen on the screen, before OK.
void TFormInstellingen::ButtonTestafdrukClick() {
    // The "Standaardprinter" entry carries empty data, so it gives an empty printer name.
    const std::string printer = L(ComboBoxPrinter->currentData().toString());
    // A combo with no current item (-1) falls back to the first paper choice.
    const PaperChoice paper = kPaperChoices[std::max(ComboBoxPapier->currentIndex(), 0)];
    RunHandler([printer, paper] {
        std::string whyNot;
        {
            // The busy cursor is limited to the print itself, so it is gone before TellTestPage
            // reports the outcome.
            BusyCursor busy;
            whyNot = PrintTestPage(printer, paper);
        }
        TellTestPage(whyNot);
    });
}

// "Standaardprinter" (the system's default printer) and the printers the print service
// knows; a chosen printer it does not know (now) stays in the list, so that OK keeps it.
void TFormInstellingen::FillPrinterChoice() {
    // The list is emptied first because it is refilled on each show and after a restore.
    ComboBoxPrinter->clear();
    ComboBoxPrinter->addItem(Q(kDefaultPrinterText), QString());
    std::vector<std::string> names = KnownPrinters();
    // A stored printer that is not known now is appended, so the combo can still select it.
    if (!Settings.printerName.empty() && std::find(names.begin(), names.end(), Settings.printerName) == names.end())
        names.push_back(Settings.printerName);
    for (const std::string& name : names) ComboBoxPrinter->addItem(Q(name), Q(name));
    // findData gives -1 when no item carries the stored name, and that falls back to
    // "Standaardprinter" at index 0.
    ComboBoxPrinter->setCurrentIndex(std::max(ComboBoxPrinter->findData(Q(Settings.printerName)), 0));
    ComboBoxPapier->setCurrentIndex(static_cast<int>(Settings.paper));
}

void TFormInstellingen::ButtonReservekopieClick() {
    RunHandler([this] {
        // The restore count is taken before the backup screen opens, so a restore made there shows
        // as a change in the count afterwards.
        const unsigned restores = RestoresDone();
        Person().ShowModal(Screen::Reservekopie);
        // A restore brought other settings: the fields show those, so that OK keeps them.
        if (RestoresDone() != restores) FillSettingsScreen();
    });
}

void TFormInstellingen::ButtonEmailInstellingenClick() {
    // The mail screen loads and saves its own values, so nothing here changes afterwards.
    RunHandler([] { Person().ShowModal(Screen::EmailInstellingen); });
}

// Copies Settings into every field. It is called on each show and again after a restore, so that
// OK writes back what Settings holds then.
void TFormInstellingen::FillSettingsScreen() {
    ShowText(EditKetenCode, Settings.ChainID);
    SpinEditFiliaalnr->SetWholeValue(Settings.filiaalnummer);
    SpinEditPersnr->SetWholeValue(Settings.persnr);
    ShowText(EditWebsite, Settings.Domein);
    ShowText(EditFilUser, Settings.filuser);
    ShowText(EditFilToken, Settings.filtoken);
    ShowText(EditSQLDB_Host, Settings.SQLDB_Host);
    ShowText(EditSQLDB_DBnaam, Settings.SQLDB_DBnaam);
    ShowText(EditSQLDB_User, Settings.SQLDB_User);
    ShowText(EditSQLDB_PassWord, Settings.SQLDB_Password);
    ShowText(EditBedrijfsnaam, Settings.companyName);
    ShowText(EditBedrijfsadres, Settings.companyAddress);
    CheckBoxPakbonNaKlaar->setChecked(Settings.deliveryNoteAfterFinish);
    CheckBoxSchermtoetsenbord->setChecked(Settings.OnScreenKeyboard);
    CheckBoxScanGeluid->setChecked(Settings.scanSound);
    SpinEditScanPauze->SetWholeValue(Settings.scannerKeyGapMs);
    // Comes last, and also sets the paper from Settings.paper.
    FillPrinterChoice();
}

TSettings TFormInstellingen::EditedSettings() const {
    // Starts from a copy of Settings, so values this screen does not show keep their current
    // contents.
    TSettings edited = Settings;
    edited.ChainID = L(EditKetenCode->text());
    edited.filiaalnummer = SpinEditFiliaalnr->WholeValue();
    edited.persnr = SpinEditPersnr->WholeValue();
    edited.Domein = L(EditWebsite->text());
    edited.filuser = L(EditFilUser->text());
    edited.filtoken = L(EditFilToken->text());
    edited.SQLDB_Host = L(EditSQLDB_Host->text());
    edited.SQLDB_DBnaam = L(EditSQLDB_DBnaam->text());
    edited.SQLDB_User = L(EditSQLDB_User->text());
    edited.SQLDB_Password = L(EditSQLDB_PassWord->text());
    edited.companyName = L(EditBedrijfsnaam->text());
    edited.companyAddress = L(EditBedrijfsadres->text());
    edited.deliveryNoteAfterFinish = CheckBoxPakbonNaKlaar->isChecked();
    edited.OnScreenKeyboard = CheckBoxSchermtoetsenbord->isChecked();
    edited.scanSound = CheckBoxScanGeluid->isChecked();
    edited.scannerKeyGapMs = SpinEditScanPauze->WholeValue();
    // An empty name here stands for the system's default printer.
    edited.printerName = L(ComboBoxPrinter->currentData().toString());
    edited.paper = kPaperChoices[std::max(ComboBoxPapier->currentIndex(), 0)];
    return edited;
}
