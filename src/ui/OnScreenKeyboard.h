// The on-screen keyboard of a touch screen without keys: Qt's virtual keyboard, loaded as
// the input method. It comes up when a person touches a field they type into, goes away
// when that field loses the focus, and never covers the field: its window moves up while
// the keyboard is shown. Scan fields and whole-number fields never bring it up.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Before the QApplication exists: loads Qt's virtual keyboard as the input method when the
// keyboard is wanted and installed. Without it the program runs as it always did.
void ChooseInputMethod(bool keyboardWanted);

// Marks a field that a scanner or the number keys type into: it never brings the keyboard up.
void KeepKeyboardAway(QWidget* field);

// One for the whole run, made after the QApplication: shows and hides the keyboard for the
// focused field (Settings.OnScreenKeyboard switches that off) and keeps the field clear of it.
class OnScreenKeyboard : public QObject {
public:
    OnScreenKeyboard();
    // Lets go of the keyboard's own windows while the display connection still exists.
    ~OnScreenKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusMoved(QWidget* now);
    void FollowKeyboard();
    void PutWindowBack();

    QPointer<QWidget> movedWindow_;
    QPoint originalPosition_;
};
