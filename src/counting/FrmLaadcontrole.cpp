/*
 * Builds the load check dialog and connects its widgets to the TLoadCheck held in logic_, which
 * holds all the state: the scan panel and labels come first, then the four tabs. Widget events go
 * to logic_, mostly wrapped in RunHandler. Redraw then copies logic_ back into the widgets when
 * ScreenState asks for a redraw. While it sets the blind checkbox and the tab page, Redraw blocks
 * their signals, so that it does not call back into logic_. The first non-spontaneous show calls
 * FormShow, which loads the day's count.
 */
#include "counting/FrmLaadcontrole.h"

#include "base/PersonPort.h"
#include "counting/FrmVanCounting.h"
#include "ui/DocumentPdf.h"
#include "ui/DocumentSectionModel.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/SignaturePad.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

namespace {
constexpr int kTitlePixels = 25;
constexpr int kColumnsWidth = 910;  // the grid's width less its frame and scroll bar
}  // namespace

TFormLaadcontrole::TFormLaadcontrole(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormLaadcontrole", "ZIVO // Laadcontrole", 934, 662, 25);
    PanelLaadcontrole = MakePanel(this, "PanelLaadcontrole");
    BuildScanPanel(PanelLaadcontrole);
    LabelLaadstand = MakeLabel(PanelLaadcontrole, "LabelLaadstand", "", 24, 140, 886, 30);
    LabelLaatsteLaadscan = MakeLabel(PanelLaadcontrole, "LabelLaatsteLaadscan", "", 24, 172, 886, 30);
    BuildTabs(PanelLaadcontrole);
    // Each redraw request reaches this form, but Redraw returns at once while the dialog is
    // hidden.
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, &TFormLaadcontrole::Redraw);
    RegisterScreen(Screen::Laadcontrole, this);
}

// The grids go before the logic whose lines they show.
TFormLaadcontrole::~TFormLaadcontrole() { delete PanelLaadcontrole; }

void TFormLaadcontrole::BuildScanPanel(QWidget* parent) {
    QWidget* scan = MakePanel(parent, "PanelLaadScan");
    scan->setGeometry(0, 0, 934, 137);
    MakeLabel(scan, "LabelScanLaad", "Scan artikel", 24, 6, 200, 30);
    EditScanLaad = MakeScanEdit(scan, "EditScanLaad", 24, 38, 330, 38);
    MakeLabel(scan, "LabelLaadaantal", "Aantal", 24, 90, 200, 30);
    SpinEditLaadaantal = MakeSpinEdit(scan, "SpinEditLaadaantal", 233, 87, 121, 40, 1);
    QPushButton* wijzig = MakeButton(scan, "ButtonLaadWijzig", "Wijzig", 372, 23, 100, 80);
    QPushButton* nieuw = MakeWrappedButton(scan, "ButtonNieuweLaadtelling", "Nieuwe telling", 486, 13, 120, 100);
    CheckBoxBlindTellen = MakeCheckBox(scan, "CheckBoxBlindTellen", "Blind tellen", 620, 13, 170, 48);
    QPushButton* klaar = MakeButton(scan, "ButtonKlaarMetTellen", "Klaar met tellen", 620, 65, 170, 48);
    QPushButton* terug = MakeButton(scan, "ButtonLaadcontroleSluiten", "Terug", 800, 13, 120, 100);
    // The tab chain starts at the quantity, then goes to the scan field and on through the buttons
    // from left to right.
    setTabOrder(SpinEditLaadaantal, EditScanLaad);
    setTabOrder(EditScanLaad, wijzig);
    setTabOrder(wijzig, nieuw);
    setTabOrder(nieuw, CheckBoxBlindTellen);
    setTabOrder(CheckBoxBlindTellen, klaar);
    setTabOrder(klaar, terug);

    // The field bindings keep a reference to logic_, a member. Because this dialog is their
    // connection context, they cannot outlive it.
    BindScanFields(this, logic_, EditScanLaad, SpinEditLaadaantal);
    connect(wijzig, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.CorrectCountedLine(); }); });
    connect(nieuw, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.NewCount(); }); });
    // toggled also fires on setChecked, which is why Redraw blocks this checkbox's signals while
    // it sets it.
    connect(CheckBoxBlindTellen, &QCheckBox::toggled, this,
            [this](bool on) { RunHandler([this, on] { logic_.SetBlind(on); }); });
    connect(klaar, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.FinishCounting(); }); });
    // "Terug" closes the dialog directly, without going through logic_.
    connect(terug, &QPushButton::clicked, this, &QDialog::close);
}

void TFormLaadcontrole::BuildTabs(QWidget* parent) {
    PageControlLaadcontrole = new QTabWidget(parent);
    PageControlLaadcontrole->setObjectName("PageControlLaadcontrole");
    PageControlLaadcontrole->setGeometry(0, 205, 934, 457);

    QWidget* counted = AddTab(PageControlLaadcontrole, "TabSheetLaadGeteld", "Geteld");
    DBGridLaadGeteld = MakeGrid(counted, "DBGridLaadGeteld", 0, 0, 926, 412);
    // The model reads logic_.counted by reference and shows its changes only after
    // ShowCountedLines refreshes it.
    counted_ = BindCountedGrid(DBGridLaadGeteld, logic_, kTitlePixels);
    QWidget* differences = AddTab(PageControlLaadcontrole, "TabSheetLaadVerschillen", "Verschillen");
    // Column widths are spread over kColumnsWidth. For the unknown codes, 450 + 350 + 110 add up
    // to exactly 910.
    differences_ = BindSectionGrid(MakeGrid(differences, "GridLaadVerschillen", 0, 0, 926, 372), logic_.differences,
                                   kColumnsWidth, kTitlePixels);
    LabelLaadVerschilTotalen = MakeLabel(differences, "LabelLaadVerschilTotalen", "", 10, 377, 906, 30);
    QWidget* unknown = AddTab(PageControlLaadcontrole, "TabSheetOnbekend", "Onbekend");
    unknown_ =
        BindSectionGrid(MakeGrid(unknown, "GridOnbekend", 0, 0, 926, 372), logic_.unknown, kColumnsWidth, kTitlePixels);
    LabelOnbekendTotalen = MakeLabel(unknown, "LabelOnbekendTotalen", "", 10, 377, 906, 30);
    BuildSignTab(AddTab(PageControlLaadcontrole, "TabSheetOndertekenen", "Ondertekenen"));

    // The tab index is cast to LoadCheckTab, so the AddTab calls above must stay in the enum's
    // order: Counted, Differences, Unknown, Sign.
    connect(PageControlLaadcontrole, &QTabWidget::currentChanged, this, [this](int index) {
        // While counting blind, PageControlChange can turn a chosen Differences tab into Counted;
        // the next Redraw then moves the page back.
        RunHandler([this, index] { logic_.PageControlChange(static_cast<LoadCheckTab>(index)); });
    });
}

// The signature of the one who loaded the van and the name under it, as on the delivery note.
void TFormLaadcontrole::BuildSignTab(QWidget* tab) {
    MakeLabel(tab, "LabelLaadHandtekening", "Handtekening", 10, 6, 300, 30);
    PaintBoxLaadHandtekening = new SignaturePad(tab);
    PaintBoxLaadHandtekening->setObjectName("PaintBoxLaadHandtekening");
    PaintBoxLaadHandtekening->setGeometry(10, 40, 500, 280);
    QPushButton* wissen = MakeButton(tab, "ButtonLaadWissen", "Wissen", 10, 330, 130, 60);
    MakeLabel(tab, "LabelLaadNaam", "Naam", 530, 6, 200, 30);
    EditLaadNaam = MakeEdit(tab, "EditLaadNaam", 530, 40, 380, 40);
    QPushButton* opslaan = MakeButton(tab, "ButtonLaadOpslaan", "Opslaan", 530, 290, 180, 100);
    QPushButton* afdrukken = MakeButton(tab, "ButtonLaadAfdrukken", "Afdrukken", 730, 290, 180, 100);

    // textEdited fires only on the user's own edits, not on the setText in Redraw, so the logic's
    // name is not written back to itself.
    connect(EditLaadNaam, &QLineEdit::textEdited, this,
            [this](const QString& name) { RunHandler([this, name = L(name)] { logic_.signerName = name; }); });
    connect(wissen, &QPushButton::clicked, this, [this] { RunHandler([this] { PaintBoxLaadHandtekening->Clear(); }); });
    // The signature image is read from the pad when saving happens, not when the lambda is made,
    // so later strokes are included.
    const auto save = [this](const std::string& path, const Document& check) {
        BusyCursor busy;
        SaveDocument(path, check, PaintBoxLaadHandtekening->Image(), "Laadcontrole");
    };
    const auto print = [this](const Document& check) {
        BusyCursor busy;
        // The text returned by PrintDocument goes to PrintCheck, which takes an empty string to
        // mean the printer accepted the check.
        return PrintDocument(check, PaintBoxLaadHandtekening->Image(), check.title);
    };
    connect(opslaan, &QPushButton::clicked, this,
            [this, save] { RunHandler([this, save] { logic_.SaveCheck(save); }); });
    connect(afdrukken, &QPushButton::clicked, this,
            [this, save, print] { RunHandler([this, save, print] { logic_.PrintCheck(save, print); }); });
}

void TFormLaadcontrole::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restored window. Skipping
    // them means that only a show from the program reloads the count through FormShow.
    if (!event->spontaneous()) RunHandler([this] { logic_.FormShow(); });
}

void TFormLaadcontrole::Redraw() {
    if (!isVisible()) return;
    setWindowTitle(Q(logic_.title));
    LabelLaadstand->setText(Q(logic_.countText));
    LabelLaatsteLaadscan->setText(Q(logic_.lastScan));
    {
        // Without the blocker, setChecked would emit toggled and call SetBlind again, which also
        // moves focus.
        const QSignalBlocker quiet(CheckBoxBlindTellen);
        CheckBoxBlindTellen->setChecked(logic_.blind);
    }
    {
        const QSignalBlocker quiet(PageControlLaadcontrole);
        // While blind, the differences tab is disabled. The blocker keeps setCurrentIndex from
        // running PageControlChange again.
        PageControlLaadcontrole->setTabEnabled(static_cast<int>(LoadCheckTab::Differences), !logic_.blind);
        PageControlLaadcontrole->setCurrentIndex(static_cast<int>(logic_.tab));
    }
    // The text is compared first, so that typing in the field does not get its cursor reset by a
    // redraw.
    if (L(EditLaadNaam->text()) != logic_.signerName) EditLaadNaam->setText(Q(logic_.signerName));
    ShowCountedLines(DBGridLaadGeteld, counted_, logic_);
    differences_->Refresh();
    LabelLaadVerschilTotalen->setText(TotalsOf(logic_.differences));
    unknown_->Refresh();
    LabelOnbekendTotalen->setText(TotalsOf(logic_.unknown));
    // This also consumes any pending focus request from the logic.
    RedrawScanFields(logic_, EditScanLaad, SpinEditLaadaantal);
}
