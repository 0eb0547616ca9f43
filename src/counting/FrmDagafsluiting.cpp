/*
 * Shows the day-close count as a Qt dialog around one TDayClose object, which holds every figure
 * the widgets show. Buttons and the tab control hand their work to that object through RunHandler.
 * The shared redraw request makes Redraw copy the object's title, texts, tab and tables into the
 * widgets. Saving and printing are passed in as two free functions that write and print the PDF
 * under a busy cursor.
 */
#include "counting/FrmDagafsluiting.h"

#include "counting/FrmVanCounting.h"
#include "ui/DocumentPdf.h"
#include "ui/DocumentSectionModel.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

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

// The save function handed to TDayClose; the busy cursor lasts as long as the write.
void SaveReport(const std::string& path, const Document& report) {
    BusyCursor busy;
    SaveDocument(path, report, QImage(), "Dagafsluiting");
}

std::string PrintReport(const Document& report) {
    BusyCursor busy;
    // Returns PrintDocument's text unchanged, which TDayClose takes as the reason the printer
    // refused, or empty.
    return PrintDocument(report, QImage(), report.title);
}
}  // namespace

TFormDagafsluiting::TFormDagafsluiting(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormDagafsluiting", "ZIVO // Dagafsluiting", 934, 662, 25);
    PanelDagafsluiting = MakePanel(this, "PanelDagafsluiting");
    BuildScanPanel(PanelDagafsluiting);
    LabelTelstand = MakeLabel(PanelDagafsluiting, "LabelTelstand", "", 24, 140, 886, 30);
    LabelLaatsteScan = MakeLabel(PanelDagafsluiting, "LabelLaatsteScan", "", 24, 172, 886, 30);
    BuildTabs(PanelDagafsluiting);
    // Each redraw request redraws this screen; Redraw itself skips it while hidden.
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, &TFormDagafsluiting::Redraw);
    RegisterScreen(Screen::Dagafsluiting, this);
}

// The grids go before the logic whose lines they show.
TFormDagafsluiting::~TFormDagafsluiting() { delete PanelDagafsluiting; }

void TFormDagafsluiting::BuildScanPanel(QWidget* parent) {
    QWidget* scan = MakePanel(parent, "PanelTelScan");
    scan->setGeometry(0, 0, 934, 137);
    MakeLabel(scan, "LabelScanTelling", "Scan artikel", 24, 6, 200, 30);
    EditScanTelling = MakeScanEdit(scan, "EditScanTelling", 24, 38, 330, 38);
    MakeLabel(scan, "LabelTelaantal", "Aantal", 24, 90, 200, 30);
    SpinEditTelaantal = MakeSpinEdit(scan, "SpinEditTelaantal", 233, 87, 121, 40, 1);
    QPushButton* wijzig = MakeButton(scan, "ButtonTellingWijzig", "Wijzig", 372, 23, 100, 80);
    QPushButton* nieuw = MakeWrappedButton(scan, "ButtonNieuweTelling", "Nieuwe telling", 486, 13, 120, 100);
    QPushButton* opslaan = MakeButton(scan, "ButtonOpslaan", "Opslaan", 620, 13, 160, 48);
    QPushButton* afdrukken = MakeButton(scan, "ButtonAfdrukken", "Afdrukken", 620, 65, 160, 48);
    QPushButton* terug = MakeButton(scan, "ButtonDagafsluitingSluiten", "Terug", 800, 13, 120, 100);
    // Keyboard order: quantity, scan field, then the buttons left to right.
    setTabOrder(SpinEditTelaantal, EditScanTelling);
    setTabOrder(EditScanTelling, wijzig);
    setTabOrder(wijzig, nieuw);
    setTabOrder(nieuw, opslaan);
    setTabOrder(opslaan, afdrukken);
    setTabOrder(afdrukken, terug);

    BindScanFields(this, logic_, EditScanTelling, SpinEditTelaantal);
    // Each click runs the logic inside RunHandler.
    connect(wijzig, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.CorrectCountedLine(); }); });
    connect(nieuw, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.NewCount(); }); });
    connect(opslaan, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.SaveReport(SaveReport); }); });
    connect(afdrukken, &QPushButton::clicked, this,
            [this] { RunHandler([this] { logic_.PrintReport(SaveReport, PrintReport); }); });
    // Terug closes the dialog without calling the logic.
    connect(terug, &QPushButton::clicked, this, &QDialog::close);
}

void TFormDagafsluiting::BuildTabs(QWidget* parent) {
    PageControlDagafsluiting = new QTabWidget(parent);
    PageControlDagafsluiting->setObjectName("PageControlDagafsluiting");
    PageControlDagafsluiting->setGeometry(0, 205, 934, 457);

    // The tabs are added in the order of DayCloseTab's values, which the index casts in the tab
    // handler and in Redraw depend on.
    QWidget* counted = AddTab(PageControlDagafsluiting, "TabSheetGeteld", "Geteld");
    DBGridGeteld = MakeGrid(counted, "DBGridGeteld", 0, 0, 926, 412);
    counted_ = BindCountedGrid(DBGridGeteld, logic_, kTitlePixels);
    QWidget* differences = AddTab(PageControlDagafsluiting, "TabSheetVerschillen", "Verschillen");
    // The section grids are given the logic's sections and show their new content at each Refresh
    // in Redraw.
    differences_ = BindSectionGrid(MakeGrid(differences, "GridVerschillen", 0, 0, 926, 372), logic_.differences,
                                   kColumnsWidth, kTitlePixels);
    LabelVerschilTotalen = MakeLabel(differences, "LabelVerschilTotalen", "", 10, 377, 906, 30);
    QWidget* returns = AddTab(PageControlDagafsluiting, "TabSheetRetouren", "Retouren");
    returns_ =
        BindSectionGrid(MakeGrid(returns, "GridRetouren", 0, 0, 926, 372), logic_.returns, kColumnsWidth, kTitlePixels);
    LabelRetourTotalen = MakeLabel(returns, "LabelRetourTotalen", "", 10, 377, 906, 30);

    QWidget* route = AddTab(PageControlDagafsluiting, "TabSheetRoute", "Route");
    route_ = BindSectionGrid(MakeGrid(route, "GridRoute", 0, 0, 926, 372), logic_.route, kColumnsWidth, kTitlePixels);
    LabelRouteTotalen = MakeLabel(route, "LabelRouteTotalen", "", 10, 377, 906, 30);

    connect(PageControlDagafsluiting, &QTabWidget::currentChanged, this, [this](int index) {
        // A tab picked by the person reaches the logic as the DayCloseTab of the same index.
        RunHandler([this, index] { logic_.PageControlChange(static_cast<DayCloseTab>(index)); });
    });
}

void TFormDagafsluiting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show that the application asks for runs FormShow; spontaneous show events from the
    // window system, such as after restoring a minimised window, leave the screen as it was.
    if (!event->spontaneous()) RunHandler([this] { logic_.FormShow(); });
}

void TFormDagafsluiting::Redraw() {
    // A hidden screen ignores redraw requests.
    if (!isVisible()) return;
    setWindowTitle(Q(logic_.title));
    LabelTelstand->setText(Q(logic_.countText));
    LabelLaatsteScan->setText(Q(logic_.lastScan));
    {
        // Blocked so that setting the logic's tab does not emit currentChanged, which would call
        // PageControlChange again and fetch the returns or route anew.
        const QSignalBlocker quiet(PageControlDagafsluiting);
        PageControlDagafsluiting->setCurrentIndex(static_cast<int>(logic_.tab));
    }
    ShowCountedLines(DBGridGeteld, counted_, logic_);
    differences_->Refresh();
    LabelVerschilTotalen->setText(TotalsOf(logic_.differences));
    returns_->Refresh();
    LabelRetourTotalen->setText(TotalsOf(logic_.returns));
    route_->Refresh();
    LabelRouteTotalen->setText(TotalsOf(logic_.route));
    RedrawScanFields(logic_, EditScanTelling, SpinEditTelaantal);
}
