// The touch screen's look: pixel-sized fonts (Tahoma where installed, else a clean sans
// serif), and small builders that place a control at its layout-table position with its
// objectName set to the name in that table.
#pragma once

#include <QFont>
#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class SpinEdit;

// A font whose character height is the given number of pixels.
QFont TouchFont(int pixelHeight);

// Sets up a modal screen: objectName, caption, fixed client size, font, centred later by show.
void SetUpScreen(QDialog* screen, const char* name, const QString& caption, int width, int height, int fontPixels);

// A panel without bevel that fills its parent.
QWidget* MakePanel(QWidget* parent, const char* name);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h);
// A button whose caption is wrapped over as many lines as its width needs; text() stays the caption.
QPushButton* MakeWrappedButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = -1, int h = -1);
// A word-wrapped label: its caption stays on one line when it fits the width; otherwise it
// wraps and the label grows downwards to show every line.
QLabel* MakeWrappedLabel(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h);
// Sets a label's caption and widens the label when the caption needs more room, as labels
// sized to their caption do.
void SetLabelText(QLabel* label, const QString& caption);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int h);
// A field for a password or token: what is typed shows as dots.
QLineEdit* MakeMaskedEdit(QWidget* parent, const char* name, int x, int y, int w, int h);
// A field the scanner types into: it never brings up the on-screen keyboard.
QLineEdit* MakeScanEdit(QWidget* parent, const char* name, int x, int y, int w, int h);
SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, int x, int y, int w, int h, int value);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h);
QTableView* MakeGrid(QWidget* parent, const char* name, int x, int y, int w, int h);
// A new last tab (a plain page) of the tab control.
QWidget* AddTab(QTabWidget* tabs, const char* name, const QString& caption);

// Latin-1 bytes of the core to and from Qt text.
inline QString Q(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
inline std::string L(const QString& text) { return text.toLatin1().toStdString(); }
