// The delivery-note screen FormPakbon: the note as it will print, a field to sign in, the
// signer's name, the shop's mail address with "E-mail", and "Opslaan", "Afdrukken" and
// "Terug". Shows and edits the
// delivery-note screen state its caller hands over with the modal show.
#pragma once

#include "backoffice/DeliveryNoteScreen.h"
#include "ui/ScreenRegistry.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QShowEvent;
class SignaturePad;

class TFormPakbon : public QDialog, public ScreenWithState {
public:
    explicit TFormPakbon(QWidget* parent = nullptr);
    void Attach(ModalState* state) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void EditNaamChange();
    void ButtonWissenClick();
    void ButtonOpslaanClick();
    void ButtonAfdrukkenClick();
    void ButtonPakbonSluitenClick();
    void ButtonEmailClick();
    // Saves the note as it shows now and returns where; none when the person would not have
    // a signed note that is already there replaced. A signed note may be mailed by itself
    // (see TDeliveryNoteScreen::MailBySelfAfterSigning) unless "E-mail" saves it.
    std::optional<std::string> Save(bool mayMailBySelf = true);
    void ShowPreview();
    void Redraw();

    QScrollArea* ScrollBoxVoorbeeld;
    QLabel* ImageVoorbeeld;
    SignaturePad* PaintBoxHandtekening;
    QPushButton* ButtonWissen;
    QLineEdit* EditNaam;
    QPushButton* ButtonOpslaan;
    QPushButton* ButtonAfdrukken;
    QPushButton* ButtonPakbonSluiten;
    QLineEdit* EditEmailadres;
    QPushButton* ButtonEmail;
    // The signature drawn now is the one saved last: "E-mail" need not save it again.
    bool signatureSaved_ = false;
    // Before the first showing and after one closed, an empty note.
    TDeliveryNoteScreen idle_;
    TDeliveryNoteScreen* logic_ = &idle_;
};
