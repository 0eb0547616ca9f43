#include "ui/QtPerson.h"

#include "context/DayLog.h"
#include "ui/ScanSounds.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

namespace {
const QString kBoxTitle = QStringLiteral("ZIVOSales");
constexpr int kTextPixels = 20;  // no smaller than the screens' own labels
const QSize kButtonSize(120, 70);
constexpr int kButtonGap = 24;  // room between two buttons, so that a thumb hits one

// Centres a shown top-level window over its owner (or the screen) and keeps it whole on
// the screen.
void PlaceOver(QWidget* window, const QWidget* owner) {
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}

// A scanner's code that reached no operation because of a box: heard and written to the
// day log, so that the person scans it again.
void TellScanNotProcessed(const QString& code) {
    PlayScanSound(ScanSound::NotBooked);
    RunGuarded([&] { AppendDayLog("Scan niet verwerkt tijdens melding: " + L(code)); });
}
}  // namespace

// An information, question or error box: its text at the screens' label size, large
// buttons with room between them, centred over its window, whole on the screen and above
// every other window of the program. Scanner codes that arrive while it is up are listed
// under its own text.
class TouchBox : public QMessageBox {
public:
    TouchBox(Icon icon, const std::string& text, QWidget* owner)
        : QMessageBox(icon, kBoxTitle, Q(text), QMessageBox::NoButton, owner) {
        setObjectName("MessageBox");
        setFont(TouchFont(kTextPixels));
        setTextFormat(Qt::PlainText);
        setWindowFlag(Qt::WindowStaysOnTopHint);
        if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->layout()->setSpacing(kButtonGap);
    }

    QPushButton* AddButton(const QString& caption, ButtonRole role) {
        QPushButton* button = addButton(caption, role);
        button->setMinimumSize(kButtonSize);
        return button;
    }

    // The scanner's code did not reach the operation behind the box: it is also shown.
    bool HoldScan(const QString& code) {
        held_ << code;
        QStringList lines;
        for (const QString& held : held_) lines << "Niet verwerkt: " + held;
        setInformativeText(lines.join('\n'));
        if (auto* heldLabel = findChild<QLabel*>("qt_msgbox_informativelabel")) heldLabel->setTextFormat(Qt::PlainText);
        TellScanNotProcessed(code);
        return true;
    }
    bool HeldScans() const { return !held_.isEmpty(); }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        PlaceOver(this, parentWidget());
        raise();
    }
    // The box takes its final size only once it is up; it stays centred.
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (isVisible()) PlaceOver(this, parentWidget());
    }

private:
    QStringList held_;
};

QtPerson::QtPerson()
    : bursts_(
          [](QMessageBox* box, const QString& code) {
              auto* touchBox = dynamic_cast<TouchBox*>(box);
              return touchBox && touchBox->HoldScan(code);
          },
          [this](const QString& code) {
              TellScanNotProcessed(code);
              ReturnToScanField();
          }) {}

QtPerson::~QtPerson() {
    for (const QPointer<TouchBox>& box : closedBoxes_) delete box.data();
}

// The window a box or the progress window belongs to: the one the person works in (the
// one that was when the progress window came up), never the progress window itself; none
// while no window is shown yet.
QWidget* QtPerson::OwnerWindow() const {
    for (QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow(), progressOwner_.data()}) {
        if (window && window != progress_.get() && window->isVisible()) return window;
    }
    return nullptr;
}

QtPerson::BoxPtr QtPerson::MakeBox(int icon, const std::string& text) {
    return BoxPtr(new TouchBox(static_cast<QMessageBox::Icon>(icon), text, OwnerWindow()), BoxCloser{this});
}

void QtPerson::BoxCloser::operator()(TouchBox* box) const { person->Retire(box); }

// Keys the scanner typed just after a tap on the box still go to the box's window until the
// desktop moves the focus on; a deleted window would drop them unseen, and the scan would
// be logged without them. The closed box stays, hidden, until they have come in.
void QtPerson::Retire(TouchBox* box) {
    constexpr int kClosedBoxLifeMs = 1000;
    // The window beneath is the person's again at once, as when the box was gone.
    const QWidget* active = QApplication::activeWindow();
    if (QWidget* owner = box->parentWidget(); owner && owner->isVisible() && (!active || active == box)) {
        QApplication::setActiveWindow(owner);
        owner->activateWindow();
    }
    std::erase_if(closedBoxes_, [](const QPointer<TouchBox>& closed) { return closed.isNull(); });
    closedBoxes_.emplace_back(box);
    QTimer::singleShot(kClosedBoxLifeMs, box, &QObject::deleteLater);
}

void QtPerson::Run(TouchBox& box) {
    box.exec();
    if (box.HeldScans()) ReturnToScanField();
}

// After a box that held scans (or a scan cut off by its closing) the focus goes back to the
// scan field for them, also when the operation that showed the box would put it elsewhere.
void QtPerson::ReturnToScanField() const {
    QLineEdit* field = bursts_.LastScanField();
    if (!field) return;
    QTimer::singleShot(0, field, [field] {
        if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
    });
}

void QtPerson::Inform(const std::string& text) {
    BoxPtr box = MakeBox(QMessageBox::Information, text);
    box->AddButton("OK", QMessageBox::AcceptRole);
    Run(*box);
}

Answer QtPerson::Ask(const std::string& text, bool withCancel) {
    BoxPtr box = MakeBox(QMessageBox::Question, text);
    QPushButton* yes = box->AddButton("Yes", QMessageBox::YesRole);
    QPushButton* no = box->AddButton("No", QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box->AddButton("Cancel", QMessageBox::RejectRole) : nullptr;
    box->setDefaultButton(yes);
    box->setEscapeButton(cancel ? cancel : no);
    Run(*box);
    if (box->clickedButton() == yes) return Answer::Yes;
    if (cancel && box->clickedButton() == cancel) return Answer::Cancel;
    return Answer::No;
}

void QtPerson::ShowError(const std::string& text) {
    BoxPtr box = MakeBox(QMessageBox::Critical, text);
    box->AddButton("OK", QMessageBox::AcceptRole);
    Run(*box);
}

void QtPerson::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtPerson::KeepPainted() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtPerson::ShowProgress(const std::string& text) {
    if (text.empty()) {
        progress_.reset();
        return;
    }
    if (!progress_) {
        progressOwner_ = OwnerWindow();
        progress_ = std::make_unique<QLabel>();
        progress_->setObjectName("LabelVoortgang");
        progress_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::WindowDoesNotAcceptFocus);
        progress_->setAttribute(Qt::WA_ShowWithoutActivating);  // the person's window stays the active one
        progress_->setFont(TouchFont(25));
        progress_->setAlignment(Qt::AlignCenter);
        progress_->setMinimumSize(500, 80);
        progress_->setFrameShape(QFrame::Box);
        progress_->setWordWrap(true);
    }
    const QWidget* owner = OwnerWindow();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    progress_->setMaximumWidth(std::max(progress_->minimumWidth(), screen->availableGeometry().width() * 2 / 3));
    progress_->setText(Q(text));
    progress_->adjustSize();
    progress_->show();
    PlaceOver(progress_.get(), owner);
    progress_->raise();
    KeepPainted();
}

void QtPerson::OpenAddress(const std::string& address) { QDesktopServices::openUrl(QUrl(Q(address))); }

void QtPerson::ShowModal(Screen screen, ModalState* state) {
    QDialog* dialog = ScreenFor(screen);
    if (!dialog) return;
    auto* withState = dynamic_cast<ScreenWithState*>(dialog);
    if (withState) withState->Attach(state);
    dialog->exec();
    if (withState) withState->Attach(nullptr);
}
