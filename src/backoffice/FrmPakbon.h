// The delivery-note screen FormPakbon: the note as it will print, a field to sign in, the
// signer's name, and "Opslaan", "Afdrukken" and "Terug". Shows and edits the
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
    // Saves the note as it shows now and returns where; none when the person would not have
    // a signed note that is already there replaced.
    std::optional<std::string> Save();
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
    // Before the first showing and after one closed, an empty note.
    TDeliveryNoteScreen idle_;
    TDeliveryNoteScreen* logic_ = &idle_;
};
