// ZIVOSales: the data module first, then every screen, then the event loop until the main
// window closes.
#include "app/FrmScreens.h"
#include "context/Settings.h"
#include "store/SalesDM.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/QtPerson.h"

#include <QApplication>

int main(int argc, char** argv) {
    ChooseInputMethod(OnScreenKeyboardWanted());
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZIVOSales");
    OnScreenKeyboard keyboard;
    QtPerson person;
    SetPersonPort(&person);
    TDMsales dataModule;
    DMsales = &dataModule;

    std::unique_ptr<TFormZIVOSales> mainMenu = CreateScreens();
    mainMenu->show();
    const int result = QApplication::exec();

    mainMenu.reset();
    DMsales = nullptr;
    SetPersonPort(nullptr);
    return result;
}
