/*
 * Runs the saved-documents dialog. A grid on the left shows logic_.list. A scroll area on the
 * right shows the chosen PDF's pages stacked into one image when Bekijken is pressed. Choosing a
 * row tells logic_, and the two buttons hand logic_ either a print function or ShowPages to call.
 * Each show started by the application reloads the list and clears the preview.
 */
#include "backoffice/FrmDocumenten.h"

#include "ui/DocumentPdf.h"
#include "ui/DocumentSectionModel.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>

namespace {
constexpr int kTitlePixels = 25;
constexpr int kColumnsWidth = 460;  // the grid's width less its frame and scroll bar
}  // namespace

TFormDocumenten::TFormDocumenten(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormDocumenten", Q(logic_.title), 934, 662, 25);
    QWidget* panel = PanelDocumenten = MakePanel(this, "PanelDocumenten");
    GridDocumenten = MakeGrid(panel, "GridDocumenten", 10, 10, 480, 540);
    ScrollBoxDocument = new QScrollArea(panel);
    ScrollBoxDocument->setObjectName("ScrollBoxDocument");
    ScrollBoxDocument->setGeometry(500, 10, 424, 540);
    ScrollBoxDocument->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxDocument->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ImageDocument = new QLabel;
    ImageDocument->setObjectName("ImageDocument");
    ScrollBoxDocument->setWidget(ImageDocument);
    QPushButton* again = MakeWrappedButton(panel, "ButtonOpnieuwAfdrukken", "Opnieuw afdrukken", 10, 560, 200, 92);
    QPushButton* view = MakeButton(panel, "ButtonBekijken", "Bekijken", 220, 560, 150, 92);
    QPushButton* back = MakeButton(panel, "ButtonDocumentenSluiten", "Terug", 790, 560, 134, 92);

    connect(again, &QPushButton::clicked, this, [this] { ButtonOpnieuwAfdrukkenClick(); });
    connect(view, &QPushButton::clicked, this, [this] { ButtonBekijkenClick(); });
    connect(back, &QPushButton::clicked, this, [this] { RunHandler([this] { close(); }); });
    list_ = BindSectionGrid(GridDocumenten, logic_.list, kColumnsWidth, kTitlePixels);
    connect(GridDocumenten->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RunHandler([this, row = current.row()] { logic_.Choose(row); }); });
    RegisterScreen(Screen::Documenten, this);
}

// The grid goes before the logic whose list it shows.
TFormDocumenten::~TFormDocumenten() { delete PanelDocumenten; }

void TFormDocumenten::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFormDocumenten::FormShow() {
    RunHandler([this] {
        logic_.FormShow();
        list_->Refresh();
        // The old preview is cleared, so no page from a previous document stays next to a reloaded
        // list.
        ImageDocument->clear();
        ImageDocument->adjustSize();
        setWindowTitle(Q(logic_.title));
    });
}

void TFormDocumenten::ButtonOpnieuwAfdrukkenClick() {
    RunHandler([this] { logic_.PrintAgain(PrintAgain); });
}

void TFormDocumenten::ButtonBekijkenClick() {
    RunHandler([this] { logic_.View([this](const std::string& pdfPath) { return ShowPages(pdfPath); }); });
}

bool TFormDocumenten::ShowPages(const std::string& pdfPath) {
    // Pages are rendered to the visible width: the area's width less both frames and the
    // always-shown vertical bar. With the horizontal bar off, this means no sideways scrolling.
    const int pageWidth = ScrollBoxDocument->width() - 2 * ScrollBoxDocument->frameWidth() -
                          ScrollBoxDocument->verticalScrollBar()->sizeHint().width();
    const std::vector<QImage> pages = SavedDocumentPages(pdfPath, pageWidth);
    // When no page could be rendered, the earlier image stays and false tells logic_.View that
    // nothing was shown.
    if (pages.empty()) return false;
    ImageDocument->setPixmap(StackedPages(pages));
    ImageDocument->adjustSize();
    // Each new document opens at the top of its first page.
    ScrollBoxDocument->verticalScrollBar()->setValue(0);
    return true;
}
