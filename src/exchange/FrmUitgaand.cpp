/*
 * Builds the outbox dialog in code and wires it to TOutboxScreen, which holds the entries, the
 * selected row and the actions. The dialog only turns presses and selection changes into calls on
 * that logic, each inside RunHandler, and repaints the grid with ShowRows after each call. While
 * the dialog shows, a one-second timer compares the mail sender's generation number with the last
 * one seen, and the list is reloaded only when that number moved. Finishing the dialog stops the
 * timer, and the next show starts it again.
 */
#include "exchange/FrmUitgaand.h"

#include "exchange/MailSender.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>

namespace {
// How often the sender's generation is checked: a change made by the background sender shows
// within about this long.
constexpr int kSenderWatchMs = 1000;

struct Column {
    const char* title;
    int width;
};
// Titles and widths in pixels, in the order of the cells ShowRows writes for each entry; the
// grid's column count is taken from this table.
constexpr Column kColumns[] = {
    {"Soort", 130}, {"Wat", 390}, {"Status", 200}, {"Pogingen", 110}, {"Laatste poging", 220}};
}  // namespace

TFormUitgaand::TFormUitgaand(QWidget* parent) : QDialog(parent) {
    // logic_ is a member and is built before this body runs, so its title is ready here.
    SetUpScreen(this, "FormUitgaand", Q(logic_.title), 934, 662, 25);
    QWidget* panel = MakePanel(this, "PanelUitgaand");
    DBGridUitgaand = new QTableWidget(0, int(std::size(kColumns)), panel);
    DBGridUitgaand->setObjectName("DBGridUitgaand");
    DBGridUitgaand->setGeometry(10, 10, 914, 430);
    DBGridUitgaand->setFont(TouchFont(20));
    DBGridUitgaand->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridUitgaand->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can't be edited and are selected whole, one at a time, so a selection always maps to
    // one entry index.
    DBGridUitgaand->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridUitgaand->verticalHeader()->hide();
    for (int column = 0; column < int(std::size(kColumns)); ++column) {
        DBGridUitgaand->setHorizontalHeaderItem(column, new QTableWidgetItem(kColumns[column].title));
        DBGridUitgaand->setColumnWidth(column, kColumns[column].width);
    }
    MakeLabel(panel, "LabelAdres", "Nieuw adres", 10, 458, 170, 30);
    EditAdres = MakeEdit(panel, "EditAdres", 190, 454, 734, 40);
    ButtonNuVersturen = MakeWrappedButton(panel, "ButtonNuVersturen", "Nu versturen", 10, 532, 170, 120);
    ButtonOpnieuw = MakeButton(panel, "ButtonOpnieuw", "Opnieuw", 196, 532, 170, 120);
    ButtonAdresWijzigen = MakeWrappedButton(panel, "ButtonAdresWijzigen", "Adres wijzigen", 382, 532, 170, 120);
    ButtonVerwijderen = MakeButton(panel, "ButtonVerwijderen", "Verwijderen", 568, 532, 170, 120);
    ButtonUitgaandSluiten = MakeButton(panel, "ButtonUitgaandSluiten", "Terug", 754, 532, 170, 120);
    // Parented to the dialog, so Qt deletes it with the dialog; it only starts in FormShow.
    senderWatch_ = new QTimer(this);

    connect(DBGridUitgaand, &QTableWidget::itemSelectionChanged, this, [this] { DBGridUitgaandSelect(); });
    connect(ButtonNuVersturen, &QPushButton::clicked, this, [this] { ButtonNuVersturenClick(); });
    connect(ButtonOpnieuw, &QPushButton::clicked, this, [this] { ButtonOpnieuwClick(); });
    connect(ButtonAdresWijzigen, &QPushButton::clicked, this, [this] { ButtonAdresWijzigenClick(); });
    connect(ButtonVerwijderen, &QPushButton::clicked, this, [this] { ButtonVerwijderenClick(); });
    connect(ButtonUitgaandSluiten, &QPushButton::clicked, this, [this] { ButtonUitgaandSluitenClick(); });
    connect(senderWatch_, &QTimer::timeout, this, [this] { FollowSender(); });
    // Stops the polling however the dialog is finished.
    connect(this, &QDialog::finished, senderWatch_, &QTimer::stop);
    RegisterScreen(Screen::Uitgaand, this);
}

void TFormUitgaand::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show asked for by the program reloads; a spontaneous show from the window system
    // keeps the list and the selection as they are.
    if (!event->spontaneous()) FormShow();
}

void TFormUitgaand::FormShow() {
    RunHandler([this] {
        logic_.selected = -1;
        // The generation is read before Load, so a change the sender makes during the load still
        // differs at the next tick and is reloaded then.
        seenGeneration_ = MailSenderGeneration();
        logic_.Load();
        ShowRows();
        senderWatch_->start(kSenderWatchMs);
    });
}

void TFormUitgaand::DBGridUitgaandSelect() {
    const QList<QTableWidgetSelectionRange> ranges = DBGridUitgaand->selectedRanges();
    logic_.selected = ranges.isEmpty() ? -1 : ranges.front().topRow();
    // An empty selection gives -1. Only a mail entry fills the address field, so "Adres wijzigen"
    // starts from the current address; any other entry empties it.
    const bool mail = logic_.selected >= 0 && logic_.entries[size_t(logic_.selected)].kind == OutboxKind::Mail;
    EditAdres->setText(mail ? Q(logic_.entries[size_t(logic_.selected)].address) : QString());
}

void TFormUitgaand::ButtonNuVersturenClick() {
    RunHandler([this] {
        logic_.SendNow();
        ShowRows();
    });
}

void TFormUitgaand::ButtonOpnieuwClick() {
    RunHandler([this] {
        logic_.Retry();
        ShowRows();
    });
}

void TFormUitgaand::ButtonAdresWijzigenClick() {
    // The field is read at the press, and the address is captured by value for the handler.
    const std::string address = L(EditAdres->text());
    RunHandler([this, address] {
        logic_.ChangeAddress(address);
        ShowRows();
    });
}

void TFormUitgaand::ButtonVerwijderenClick() {
    RunHandler([this] {
        logic_.Remove();
        ShowRows();
    });
}

void TFormUitgaand::ButtonUitgaandSluitenClick() {
    RunHandler([this] { close(); });
}

void TFormUitgaand::FollowSender() {
    const unsigned long long generation = MailSenderGeneration();
    // An unchanged generation rereads nothing, so an idle outbox costs only this comparison per
    // tick.
    if (generation == seenGeneration_) return;
    seenGeneration_ = generation;
    RunHandler([this] {
        logic_.Load();
        ShowRows();
    });
}

void TFormUitgaand::ShowRows() {
    // Signals are blocked while the grid is rebuilt, so clearSelection does not reach
    // DBGridUitgaandSelect and set logic_.selected to -1 before it is selected again below.
    const QSignalBlocker quiet(DBGridUitgaand);
    DBGridUitgaand->setRowCount(int(logic_.entries.size()));
    for (size_t row = 0; row < logic_.entries.size(); ++row) {
        const OutboxEntry& entry = logic_.entries[row];
        // Must stay in the order of kColumns.
        const std::string cells[] = {entry.soort, entry.what, entry.status, entry.attempts, entry.lastAttempt};
        for (int column = 0; column < int(std::size(cells)); ++column)
            DBGridUitgaand->setItem(int(row), column, new QTableWidgetItem(Q(cells[column])));
    }
    DBGridUitgaand->clearSelection();
    // The row in logic_.selected, as the actions left it, is selected again; -1 leaves no row
    // selected.
    if (logic_.selected >= 0) DBGridUitgaand->selectRow(logic_.selected);
}
