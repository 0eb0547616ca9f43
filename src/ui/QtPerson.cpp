#include "ui/QtPerson.h"

#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {
const QString kBoxTitle = QStringLiteral("ZIVOSales");

QMessageBox* MakeBox(QMessageBox::Icon icon, const std::string& text) {
    auto* box = new QMessageBox(icon, kBoxTitle, Q(text), QMessageBox::NoButton, QApplication::activeWindow());
    box->setObjectName("MessageBox");
    box->setFont(TouchFont(20));
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}
}  // namespace

QtPerson::QtPerson() = default;
QtPerson::~QtPerson() = default;

void QtPerson::Inform(const std::string& text) {
    std::unique_ptr<QMessageBox> box(MakeBox(QMessageBox::Information, text));
    box->addButton("OK", QMessageBox::AcceptRole);
    box->exec();
}

Answer QtPerson::Ask(const std::string& text, bool withCancel) {
    std::unique_ptr<QMessageBox> box(MakeBox(QMessageBox::Question, text));
    QPushButton* yes = box->addButton("Yes", QMessageBox::YesRole);
    QPushButton* no = box->addButton("No", QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box->addButton("Cancel", QMessageBox::RejectRole) : nullptr;
    box->setDefaultButton(yes);
    box->setEscapeButton(cancel ? cancel : no);
    box->exec();
    if (box->clickedButton() == yes) return Answer::Yes;
    if (cancel && box->clickedButton() == cancel) return Answer::Cancel;
    return Answer::No;
}

void QtPerson::ShowError(const std::string& text) {
    std::unique_ptr<QMessageBox> box(MakeBox(QMessageBox::Critical, text));
    box->addButton("OK", QMessageBox::AcceptRole);
    box->exec();
}

void QtPerson::SetBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtPerson::KeepPainted() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtPerson::ShowProgress(const std::string& text) {
    if (text.empty()) {
        progress_.reset();
        return;
    }
    if (!progress_) {
        progress_ = std::make_unique<QLabel>();
        progress_->setObjectName("LabelVoortgang");
        progress_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        progress_->setFont(TouchFont(25));
        progress_->setAlignment(Qt::AlignCenter);
        progress_->setMinimumSize(500, 80);
        progress_->setFrameShape(QFrame::Box);
    }
    progress_->setText(Q(text));
    progress_->show();
    progress_->raise();
    KeepPainted();
}

void QtPerson::OpenAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl(Q(address)));
}

void QtPerson::ShowModal(Screen screen, ModalState* state) {
    QDialog* dialog = ScreenFor(screen);
    if (!dialog) return;
    auto* withState = dynamic_cast<ScreenWithState*>(dialog);
    if (withState) withState->Attach(state);
    dialog->exec();
    if (withState) withState->Attach(nullptr);
}
