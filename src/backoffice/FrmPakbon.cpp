#include "backoffice/FrmPakbon.h"

#include "base/PersonPort.h"
#include "ui/DocumentPdf.h"
#include "ui/Handlers.h"
#include "ui/SignaturePad.h"
#include "ui/TouchStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

namespace {
constexpr int kPageGap = 8;

// The pages one under the other, on grey, as a person scrolls through them.
QPixmap Stacked(const std::vector<QImage>& pages) {
    int height = 0;
    for (const QImage& page : pages) height += page.height() + kPageGap;
    QPixmap stacked(pages.empty() ? 1 : pages.front().width(), std::max(height - kPageGap, 1));
    stacked.fill(Qt::gray);
    QPainter painter(&stacked);
    int y = 0;
    for (const QImage& page : pages) {
        painter.drawImage(0, y, page);
        y += page.height() + kPageGap;
    }
    return stacked;
}
}  // namespace

TFormPakbon::TFormPakbon(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormPakbon", Q(logic_->title), 934, 662, 25);
    QWidget* panel = MakePanel(this, "PanelPakbon");
    ScrollBoxVoorbeeld = new QScrollArea(panel);
    ScrollBoxVoorbeeld->setObjectName("ScrollBoxVoorbeeld");
    ScrollBoxVoorbeeld->setGeometry(10, 10, 480, 642);
    ScrollBoxVoorbeeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxVoorbeeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ImageVoorbeeld = new QLabel;
    ImageVoorbeeld->setObjectName("ImageVoorbeeld");
    ScrollBoxVoorbeeld->setWidget(ImageVoorbeeld);
    MakeLabel(panel, "LabelHandtekening", "Handtekening", 510, 10);
    PaintBoxHandtekening = new SignaturePad(panel);
    PaintBoxHandtekening->setObjectName("PaintBoxHandtekening");
    PaintBoxHandtekening->setGeometry(510, 48, 410, 190);
    ButtonWissen = MakeButton(panel, "ButtonWissen", "Wissen", 510, 248, 130, 60);
    MakeLabel(panel, "LabelNaam", "Naam", 510, 330);
    EditNaam = MakeEdit(panel, "EditNaam", 600, 325, 320, 40);
    ButtonOpslaan = MakeButton(panel, "ButtonOpslaan", "Opslaan", 510, 552, 130, 100);
    ButtonAfdrukken = MakeButton(panel, "ButtonAfdrukken", "Afdrukken", 650, 552, 130, 100);
    ButtonPakbonSluiten = MakeButton(panel, "ButtonPakbonSluiten", "Terug", 790, 552, 130, 100);
    // The mail to the shop, in the free area between the signer's name and the buttons.
    MakeLabel(panel, "LabelEmailadres", "E-mailadres", 510, 380, 200, 30);
    EditEmailadres = MakeEdit(panel, "EditEmailadres", 510, 416, 410, 40);
    ButtonEmail = MakeButton(panel, "ButtonEmail", "E-mail", 510, 466, 130, 70);

    connect(PaintBoxHandtekening, &SignaturePad::changed, this, [this] {
        signatureSaved_ = false;
        ShowPreview();
    });
    connect(EditNaam, &QLineEdit::textEdited, this, [this] { EditNaamChange(); });
    connect(ButtonWissen, &QPushButton::clicked, this, [this] { ButtonWissenClick(); });
    connect(ButtonOpslaan, &QPushButton::clicked, this, [this] { ButtonOpslaanClick(); });
    connect(ButtonAfdrukken, &QPushButton::clicked, this, [this] { ButtonAfdrukkenClick(); });
    connect(ButtonPakbonSluiten, &QPushButton::clicked, this, [this] { ButtonPakbonSluitenClick(); });
    connect(ButtonEmail, &QPushButton::clicked, this, [this] { ButtonEmailClick(); });
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, [this] { Redraw(); });
    RegisterScreen(Screen::Pakbon, this);
}

void TFormPakbon::Attach(ModalState* state) {
    auto* screen = dynamic_cast<TDeliveryNoteScreen*>(state);
    logic_ = screen ? screen : &idle_;
}

void TFormPakbon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// A new note starts unsigned, at its first page.
void TFormPakbon::FormShow() {
    RunHandler([this] {
        PaintBoxHandtekening->Clear();
        signatureSaved_ = false;
        EditNaam->setText(Q(logic_->signerName));
        EditEmailadres->setText(Q(logic_->mailAddress));
        ShowPreview();
        ScrollBoxVoorbeeld->verticalScrollBar()->setValue(0);
    });
}

void TFormPakbon::EditNaamChange() {
    const std::string name = L(EditNaam->text());
    RunHandler([this, name] {
        logic_->signerName = name;
        ShowPreview();
    });
}

void TFormPakbon::ButtonWissenClick() {
    RunHandler([this] { PaintBoxHandtekening->Clear(); });
}

void TFormPakbon::ButtonOpslaanClick() {
    RunHandler([this] {
        if (const std::optional<std::string> path = Save()) logic_->TellSaved(*path);
    });
}

void TFormPakbon::ButtonAfdrukkenClick() {
    RunHandler([this] {
        const std::optional<std::string> path = Save();
        if (!path) return;
        bool printed = false;
        {
            BusyCursor busy;
            printed = PrintDocument(logic_->NoteDocument(), PaintBoxHandtekening->Image(),
                                    path->substr(path->rfind('/') + 1));
        }
        logic_->TellPrinted(printed, *path);
    });
}

void TFormPakbon::ButtonPakbonSluitenClick() {
    RunHandler([this] { close(); });
}

// A signature drawn but not saved yet is saved first, so that the mail carries it.
void TFormPakbon::ButtonEmailClick() {
    const std::string address = L(EditEmailadres->text());
    RunHandler([this, address] {
        logic_->mailAddress = address;
        if (!logic_->MailAddressAccepted()) return;
        if (!PaintBoxHandtekening->IsEmpty() && !signatureSaved_ && !Save(false)) return;
        logic_->MailNote(PdfHoldsSignature(logic_->SavePath()));
    });
}

std::optional<std::string> TFormPakbon::Save(bool mayMailBySelf) {
    const std::string path = logic_->SavePath();
    if (PdfHoldsSignature(path) && !logic_->ReplaceSignedNote(path)) return std::nullopt;
    {
        BusyCursor busy;
        SaveDocumentPdf(path, logic_->NoteDocument(), PaintBoxHandtekening->Image());
    }
    signatureSaved_ = !PaintBoxHandtekening->IsEmpty();
    if (signatureSaved_ && mayMailBySelf) logic_->MailBySelfAfterSigning(path);
    return path;
}

void TFormPakbon::ShowPreview() {
    const int pageWidth = ScrollBoxVoorbeeld->width() - 2 * ScrollBoxVoorbeeld->frameWidth() -
                          ScrollBoxVoorbeeld->verticalScrollBar()->sizeHint().width();
    ImageVoorbeeld->setPixmap(Stacked(DocumentPages(logic_->NoteDocument(), PaintBoxHandtekening->Image(), pageWidth)));
    ImageVoorbeeld->adjustSize();
}

void TFormPakbon::Redraw() { setWindowTitle(Q(logic_->title)); }
