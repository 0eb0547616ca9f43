// ZIVOSales: one copy per folder, then the data module and the mail sender, then the main
// menu, then the event loop until the main window closes. What the painted main menu does
// not need (the other screens, the scan sounds' media back end) comes just after its first
// paint.
#include "app/FrmScreens.h"
#include "app/SingleInstance.h"
#include "context/Settings.h"
#include "exchange/MailSender.h"
#include "store/SalesDM.h"
#include "ui/FirstPaint.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/QtPerson.h"
#include "ui/ScanSounds.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>

int main(int argc, char** argv) {
    ChooseInputMethod(OnScreenKeyboardWanted());
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZIVOSales");
    OnScreenKeyboard keyboard;
    QtPerson person;
    SetPersonPort(&person);
    PutOffSoundPlayer sounds;
    SetSoundPlayer(&sounds);
    // Before the database or any file is touched; the lock lasts as long as the process.
    const std::unique_ptr<FileLock> instance = ClaimExeFolder();
    if (const std::optional<std::string> reason = ReasonNotToRun(*instance)) {
        person.Inform(*reason);
        SetPersonPort(nullptr);
        return 1;
    }
    TDMsales dataModule;
    DMsales = &dataModule;
    // Mails go out beside the screens; it stops before the data module goes.
    MailSender mailSender;
    InstallMailSender(&mailSender);

    auto mainMenu = std::make_unique<TFormZIVOSales>();
    PutOffOtherScreens(mainMenu.get());
    AfterFirstPaint(mainMenu.get(), [&sounds] {
        sounds.Prepare();
        MakePutOffScreens();
    });
    mainMenu->show();
    const int result = QApplication::exec();

    mainMenu.reset();
    InstallMailSender(nullptr);
    DMsales = nullptr;
    SetSoundPlayer(nullptr);
    SetPersonPort(nullptr);
    return result;
}
