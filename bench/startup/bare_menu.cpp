// The baseline of the start-up measurement: a bare Qt Widgets window of the main menu's size
// with four buttons, and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(984, 662);
    const char* captions[] = {"Beheer", "Schapcontrole", "Aanvullen", "Verzamelen"};
    for (int i = 0; i < 4; ++i)
        (new QPushButton(captions[i], &window))->setGeometry(80 + 352 * (i % 2), 56 + 280 * (i / 2), 250, 250);
    window.show();
    return QApplication::exec();
}
