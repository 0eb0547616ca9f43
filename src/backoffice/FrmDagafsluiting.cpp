/*
 * Runs the day-close dialog: a scan panel for counting articles, and tabs for the counted lines,
 * differences, returns and route. All the state lives in logic_. Widgets write their edits into
 * logic_'s fields and call its methods through RunHandler. The logic asks for a redraw, and Redraw
 * copies the title, fields, counts, tab and focus request back into the widgets. The grid models
 * keep references to logic_'s vectors, which is why the destructor deletes the panel before logic_
 * is destroyed.
 */
#include "backoffice/FrmDagafsluiting.h"

#include "ui/DocumentPdf.h"
#include "ui/DocumentSectionModel.h"
#include "ui/Handlers.h"
#include "ui/RowListModel.h"
#include "ui/ScanBursts.h"
#include "ui/ScanFeedback.h"
#include "ui/ScreenRegistry.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QItemSelectionModel>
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

// These adapters reach the logic as callbacks, so the logic saves and prints without using Qt
// itself. PrintReport passes on PrintDocument's result.
void SaveReportPdf(const std::string& path, const Document& report) { SaveDocumentPdf(path, report); }

bool PrintReport(const Document& report) { return PrintDocument(report, QImage(), report.title); }

QString TotalsOf(const DocumentSection& section) {
    std::string text;
    // The totals are joined with three spaces, so {"12 st", "3 art"} gives "12 st   3 art". A
    // section with no totals gives an empty label.
    for (const std::string& line : section.totals) text += (text.empty() ? "" : "   ") + line;
    return Q(text);
}
}  // namespace

// The touch list of counted articles, read from the logic's lines.
class CountedLinesModel : public QAbstractTableModel {
public:
    // The model keeps a reference, not a copy. It reads the logic's current vector, but the view
    // learns of changes only on Refresh.
    CountedLinesModel(const std::vector<CountedLine>& lines, QObject* parent)
        : QAbstractTableModel(parent), lines_(lines) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // The table is flat: a valid parent index never has child rows.
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        // This check guards against an index that has gone stale because the vector shrank before
        // the next Refresh.
        if (index.row() >= rowCount()) return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignLeft : Qt::AlignRight));
        if (role != Qt::DisplayRole) return {};
        const CountedLine& line = lines_[index.row()];
        if (index.column() == 1) return Q(line.description);
        // Column 0 shows the APN and column 2 the counted quantity, both as whole numbers.
        return index.column() == 0 ? line.apn : line.counted;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // QStringList::value returns an empty string for a section outside the three columns.
        return QStringList{"APN", "Omschrijving", "Geteld"}.value(section);
    }
    void Refresh() {
        // The reset has nothing between its two calls because the vector was already changed by
        // the logic. The view simply re-reads every row.
        beginResetModel();
        endResetModel();
    }

private:
    // This reference must not outlive logic_.counted, the vector it refers to.
    const std::vector<CountedLine>& lines_;
};

TFormDagafsluiting::TFormDagafsluiting(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormDagafsluiting", "ZIVO // Dagafsluiting", 934, 662, 25);
    PanelDagafsluiting = MakePanel(this, "PanelDagafsluiting");
    BuildScanPanel(PanelDagafsluiting);
    LabelTelstand = MakeLabel(PanelDagafsluiting, "LabelTelstand", "", 24, 140, 886, 30);
    LabelLaatsteScan = MakeLabel(PanelDagafsluiting, "LabelLaatsteScan", "", 24, 172, 886, 30);
    BuildTabs(PanelDagafsluiting);
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, &TFormDagafsluiting::Redraw);
    RegisterScreen(Screen::Dagafsluiting, this);
}

// The grids go before the logic whose lines they show.
TFormDagafsluiting::~TFormDagafsluiting() { delete PanelDagafsluiting; }

void TFormDagafsluiting::BuildScanPanel(QWidget* parent) {
    QWidget* scan = MakePanel(parent, "PanelTelScan");
    scan->setGeometry(0, 0, 934, 137);
    EditScanTelling = MakeEdit(scan, "EditScanTelling", 24, 13, 330, 38);
    MakeLabel(scan, "LabelScanTelling", "Scan artikel", 24, 78, 200, 30);
    SpinEditTelaantal = MakeSpinEdit(scan, "SpinEditTelaantal", 233, 75, 121, 40, 1);
    QPushButton* wijzig = MakeButton(scan, "ButtonTellingWijzig", "Wijzig", 372, 23, 100, 80);
    QPushButton* nieuw = MakeWrappedButton(scan, "ButtonNieuweTelling", "Nieuwe telling", 486, 13, 120, 100);
    QPushButton* opslaan = MakeButton(scan, "ButtonOpslaan", "Opslaan", 620, 13, 160, 48);
    QPushButton* afdrukken = MakeButton(scan, "ButtonAfdrukken", "Afdrukken", 620, 65, 160, 48);
    QPushButton* terug = MakeButton(scan, "ButtonDagafsluitingSluiten", "Terug", 800, 13, 120, 100);
    // Tab order runs from the quantity to the scan field, then through the buttons from left to
    // right.
    setTabOrder(SpinEditTelaantal, EditScanTelling);
    setTabOrder(EditScanTelling, wijzig);
    setTabOrder(wijzig, nieuw);
    setTabOrder(nieuw, opslaan);
    setTabOrder(opslaan, afdrukken);
    setTabOrder(afdrukken, terug);

    // Typed text goes into logic_ at once. Redraw writes it back only when it differs, so the
    // field is not reset under the cursor.
    connect(EditScanTelling, &QLineEdit::textChanged, this, [this](const QString& text) { logic_.scanText = L(text); });
    connect(SpinEditTelaantal, &QSpinBox::textChanged, this,
            [this] { logic_.quantity = SpinEditTelaantal->WholeValue(); });
    MarkScanField(EditScanTelling);
    // The logic reports each scan's outcome through this callback, and the result is shown on the
    // scan field.
    logic_.scanCounted = [this](bool counted) { ShowScanOutcome(EditScanTelling, counted); };
    OnKeyDown(EditScanTelling, Qt::Key_Return, [this] { logic_.Scan(); });
    connect(wijzig, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.CorrectCountedLine(); }); });
    connect(nieuw, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.NewCount(); }); });
    connect(opslaan, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.SaveReport(SaveReportPdf); }); });
    connect(afdrukken, &QPushButton::clicked, this,
            [this] { RunHandler([this] { logic_.PrintReport(PrintReport); }); });
    connect(terug, &QPushButton::clicked, this, &QDialog::close);
}

void TFormDagafsluiting::BuildTabs(QWidget* parent) {
    PageControlDagafsluiting = new QTabWidget(parent);
    PageControlDagafsluiting->setObjectName("PageControlDagafsluiting");
    PageControlDagafsluiting->setGeometry(0, 205, 934, 457);

    QWidget* counted = AddTab(PageControlDagafsluiting, "TabSheetGeteld", "Geteld");
    DBGridGeteld = MakeGrid(counted, "DBGridGeteld", 0, 0, 926, 412);
    counted_ = new CountedLinesModel(logic_.counted, DBGridGeteld);
    DBGridGeteld->setModel(counted_);
    SetUpReadOnlyGrid(DBGridGeteld, kTitlePixels);
    // The three widths, 100 + 600 + 150 = 850, fit inside the 926-pixel grid.
    for (const auto& [column, width] : {std::pair{0, 100}, {1, 600}, {2, 150}})
        DBGridGeteld->setColumnWidth(column, width);
    connect(DBGridGeteld->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // When no row is current, -1 is passed, which means no line is selected.
                RunHandler([this, row = current.isValid() ? current.row() : -1] { logic_.SelectCountedLine(row); });
            });
    QWidget* differences = AddTab(PageControlDagafsluiting, "TabSheetVerschillen", "Verschillen");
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
        // The cast relies on the tabs being added in DayCloseTab's order. Redraw casts the tab
        // back the same way.
        RunHandler([this, index] { logic_.PageControlChange(static_cast<DayCloseTab>(index)); });
    });
}

void TFormDagafsluiting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As on the management screen, only a show started by the application reloads the day close.
    if (!event->spontaneous()) RunHandler([this] { logic_.FormShow(); });
}

// The touch list anew, with the logic's touched line selected and in sight.
void TFormDagafsluiting::ShowCountedLines() {
    // The blocker stops selectRow from firing currentRowChanged, which would otherwise call
    // SelectCountedLine back into the logic in the middle of a redraw.
    const QSignalBlocker quiet(DBGridGeteld->selectionModel());
    counted_->Refresh();
    // A currentLine of -1 means no line was touched, so nothing is selected.
    if (logic_.currentLine >= 0) {
        DBGridGeteld->selectRow(logic_.currentLine);
        DBGridGeteld->scrollTo(counted_->index(logic_.currentLine, 0));
    }
}

void TFormDagafsluiting::Redraw() {
    // Every registered screen receives each redraw request, so a hidden one skips the work.
    if (!isVisible()) return;
    setWindowTitle(Q(logic_.title));
    // The comparison avoids a setText that would echo back through textChanged and move the cursor
    // while the person types.
    if (L(EditScanTelling->text()) != logic_.scanText) EditScanTelling->setText(Q(logic_.scanText));
    if (SpinEditTelaantal->WholeValue() != logic_.quantity) SpinEditTelaantal->SetWholeValue(logic_.quantity);
    LabelTelstand->setText(Q(logic_.countText));
    LabelLaatsteScan->setText(Q(logic_.lastScan));
    {
        // The signal is blocked so that setting the tab does not call PageControlChange back.
        const QSignalBlocker quiet(PageControlDagafsluiting);
        PageControlDagafsluiting->setCurrentIndex(static_cast<int>(logic_.tab));
    }
    ShowCountedLines();
    differences_->Refresh();
    LabelVerschilTotalen->setText(TotalsOf(logic_.differences));
    returns_->Refresh();
    LabelRetourTotalen->setText(TotalsOf(logic_.returns));
    route_->Refresh();
    LabelRouteTotalen->setText(TotalsOf(logic_.route));
    // The focus request is one-shot: it is carried out once here and then cleared to None below.
    if (logic_.focus == FocusRequest::ScanField) {
        EditScanTelling->setFocus();
        EditScanTelling->selectAll();
    } else if (logic_.focus == FocusRequest::QuantityField) {
        SpinEditTelaantal->setFocus();
        SpinEditTelaantal->selectAll();
    }
    logic_.focus = FocusRequest::None;
}
