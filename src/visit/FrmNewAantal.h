// The quantity dialog FormNewAantal: shows and edits the quantity dialog its caller hands
// over with the modal show. "OK" or Enter released in the quantity field writes the
// quantity; "Terug" writes nothing.
#pragma once

#include "ui/ScreenRegistry.h"
#include "visit/QuantityDialog.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class SpinEdit;

class TFormNewAantal : public QDialog, public ScreenWithState {
public:
    explicit TFormNewAantal(QWidget* parent = nullptr);

    // The dialog's logic while it is shown: the caller's TQuantityDialog; without one (null)
    // the form's own, which writes to no line.
    void Attach(ModalState* state) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ComboBox10talChange(int index);
    void ComboBox1talChange(int index);
    void ButtonNewAantalOKClick();
    void SpinEditNewAantalKeyUp();
    void ButtonNewAantalAnnuleerClick();
    void ConfirmAndClose();
    // A chosen list item adds to the quantity; the list goes back to its prompt.
    void AddFromList(QComboBox* list, const std::function<void(TQuantityDialog&)>& add);

    TQuantityDialog idle_;
    TQuantityDialog* logic_ = &idle_;
    SpinEdit* SpinEditNewAantal;
    QComboBox* ComboBox10tal;
    QComboBox* ComboBox1tal;
    QPushButton* ButtonNewAantalOK;
    QPushButton* ButtonNewAantalAnnuleer;
};
