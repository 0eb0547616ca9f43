// ZIVOSales: the data module first, then every screen, then the event loop until the main
// window closes.
#include "app/FrmScreens.h"
#include "store/SalesDM.h"
#include "ui/QtPerson.h"
#include "ui/ScanSounds.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZIVOSales");
    QtPerson person;
    SetPersonPort(&person);
    QtSoundPlayer sounds;
    SetSoundPlayer(&sounds);
    TDMsales dataModule;
    DMsales = &dataModule;

    std::unique_ptr<TFormZIVOSales> mainMenu = CreateScreens();
    mainMenu->show();
    const int result = QApplication::exec();

    mainMenu.reset();
    DMsales = nullptr;
    SetSoundPlayer(nullptr);
    SetPersonPort(nullptr);
    return result;
}
