// Renders every screen of the application, in the state of a visit in progress on a scratch
// database with a few rows, to one PNG file per screen (named after the screen), with its
// caption drawn above it as a title bar; then one message box of each kind, over the
// main menu.
//
// Usage: screens OUTPUT-FOLDER [MARIADB-SOCKET]
// The socket defaults to $ZIVO_TEST_MYSQL_SOCKET; for example
//   scripts/mariadb-private.sh start build/test-mariadb
//   build/tools/screens/screens shots build/test-mariadb/mysqld.sock
#include "app/FrmScreens.h"
#include "backoffice/DeliveryNoteScreen.h"
#include "base/PersonPort.h"
#include "context/DatabaseConnect.h"
#include "context/Settings.h"
#include "store/SalesDM.h"
#include "store/Schema.h"
#include "ui/QtPerson.h"
#include "ui/ScreenRegistry.h"
#include "visit/CustomerSelection.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {
const char* const kDatabase = "zivo_screens";

// Articles, van stock, customers and one customer's visit in progress, plus orders of the
// last days that wait for upload or were uploaded.
const char* const kRows[] = {
    "insert into assortiment(APN,vendorpartnr,omschrijving,merk,cat,subcat,ean,tag) values"
    "(1001,'BP-10','Balpen blauw','Bic','Schrijfwaren','Pennen','8712345000011',null),"
    "(1002,'BP-11','Balpen rood','Bic','Schrijfwaren','Pennen','8712345000028',null),"
    "(1003,'PL-2','Potlood HB','Staedtler','Schrijfwaren','Potloden','8712345000035',null),"
    "(2001,'SC-A4','Schrift A4 gelinieerd','Atoma','Papier','Schriften','8712345000042',null),"
    "(2002,'BL-A5','Blok A5 geruit','Atoma','Papier','Blokken','8712345000059',null),"
    "(2003,'BL-A4','Blok A4 gelinieerd','Atoma','Papier','Blokken','8712345000066',null),"
    "(2004,'BL-A6','Blok A6 blanco','Atoma','Papier','Blokken','8712345000073','ob')",
    "insert into voorraad values(1001,24),(1002,12),(1003,40),(2001,8),(2002,15)",
    "insert into klantlijst(klantnummer,achternaam,straatnaam,huisnummer,postcode,plaats,tel1) values"
    "(12,'Jansen','Dorpsstraat','1','3511AA','Utrecht','030-1234567'),"
    "(14,'Bakker','Kerkweg','22b','1011AB','Amsterdam','020-7654321'),"
    "(325,'De Vries','Markt','5','9711CD','Groningen','050-1112223')",
    "insert into bestelling values"
    "(1,12,now(),0,null,'destroy',null),(2,12,now(),0,null,'restock',null),"
    "(3,12,now(),0,null,'backorder',null),(4,12,now(),0,null,'aanvul',null),"
    "(5,14,now() - interval 1 day,1,null,'aanvul',null),"
    "(6,325,now() - interval 2 day,1,null,'aanvul',now() - interval 2 day)",
    "insert into bestelregels values(1,1,1003,2),(2,1,2001,1),(3,1,1001,6),(3,2,2001,3),(4,1,1002,4),"
    "(5,1,1001,10),(6,1,1003,5)",
    "insert into bestelserienrs values(4,1,1002,'0108712345000028172512311012345')",
};

std::string ScratchFolder() {
    char pattern[] = "/tmp/zivo-screens-XXXXXX";
    return ::mkdtemp(pattern);
}

void PrepareDatabase(const std::string& socket) {
    Connection admin;
    if (!admin.Connect({socket, "", "root", ""})) throw std::runtime_error(admin.LastError());
    admin.Execute(std::string("drop database if exists ") + kDatabase);
    admin.Execute(std::string("create database ") + kDatabase + " default character set latin1");

    TSettings values;
    values.ChainID = "ZIV";
    values.filiaalnummer = 4;
    values.persnr = 17;
    values.Domein = "shop.example";
    values.filuser = "bus4";
    values.filtoken = "token";
    values.SQLDB_Host = socket;
    values.SQLDB_DBnaam = kDatabase;
    values.SQLDB_User = "root";
    SaveSettings(values);
    LoadSettings();
    if (!ConnectFromSettings(*DMsales)) throw std::runtime_error(DMsales->DBsales.LastError());
    RunCreationScript();
    for (const char* statement : kRows) DMsales->DBsales.Execute(statement);
}

// The screen as a person sees it: its caption in a title bar above its client area.
void Save(QWidget* screen, const QString& folder, const QString& name = QString()) {
    screen->show();
    QApplication::processEvents();
    const QPixmap client = screen->grab();
    const int bar = 32;
    QImage image(client.width(), client.height() + bar, QImage::Format_RGB32);
    image.fill(QColor(60, 70, 90));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QRect(10, 0, client.width() - 20, bar), Qt::AlignVCenter | Qt::AlignLeft, screen->windowTitle());
    painter.drawPixmap(0, bar, client);
    painter.end();
    const QString path = folder + "/" + (name.isEmpty() ? screen->objectName() : name) + ".png";
    if (!image.save(path)) throw std::runtime_error("cannot write " + path.toStdString());
    std::cout << path.toStdString() << "\n";
}
// One box of each kind as the program shows it, saved while it is up and then closed.
void SaveBoxes(QWidget* owner, const QString& folder) {
    QtPerson person;
    SetPersonPort(&person);
    owner->show();
    owner->activateWindow();
    const auto saveWhenUp = [&](const QString& name) {
        QTimer::singleShot(0, [&, name] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            Save(box, folder, name);
            box->done(0);
        });
    };
    saveWhenUp("MessageBoxInformatie");
    person.Inform("Assortiment is opgehaald");
    saveWhenUp("MessageBoxYesNo");
    person.Ask(
        "Van dit product (APN 1001) zijn er maar 3 op voorraad. Toch doorgaan met uitleveren (zelf juiste "
        "aantal invullen)?",
        false);
    saveWhenUp("MessageBoxYesNoCancel");
    person.Ask(
        "Er is nog een backorder voor deze klant. Kies Yes voor opsturen naar het centrale magazijn, kies No "
        "voor weggooien, Cancel voor terug naar Beheer-Inzien.",
        true);
    saveWhenUp("MessageBoxFout");
    person.ShowError("Lost connection to server during query");
    SetPersonPort(nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* socketArgument = argc > 2 ? argv[2] : std::getenv("ZIVO_TEST_MYSQL_SOCKET");
    if (argc < 2 || !socketArgument || !*socketArgument) {
        std::cerr << "usage: " << argv[0] << " OUTPUT-FOLDER [MARIADB-SOCKET]\n";
        return 2;
    }
    const std::string socket = std::filesystem::absolute(socketArgument).string();
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);

    const std::string scratch = ScratchFolder();
    if (::chdir(scratch.c_str()) != 0) return 1;
    OverrideExecutablePath(scratch + "/ZIVOSales");
    TDMsales dataModule;
    DMsales = &dataModule;
    int result = 0;
    try {
        PrepareDatabase(socket);
        std::unique_ptr<TFormZIVOSales> mainMenu = CreateScreens();
        Save(mainMenu.get(), output);
        for (Screen screen :
             {Screen::Schapcontrole, Screen::Klantlijst, Screen::Beheer, Screen::Aanvullen, Screen::NewAantal,
              Screen::Verzamelen, Screen::Instellingen, Screen::Besteloverzicht, Screen::OverzichtZIVOSales,
              Screen::Pakbon, Screen::Dagafsluiting, Screen::Route, Screen::Documenten}) {
            QDialog* dialog = ScreenFor(screen);
            if (!dialog) continue;
            // The customer list opens only while no customer is selected; every other screen
            // shows the visit in progress (which the customer list ended when it opened).
            RunGuarded(screen == Screen::Klantlijst ? ClearCustomerSelection : ResumeOpenCustomer);
            // The delivery note of the visit finished last.
            if (screen == Screen::Pakbon) RunGuarded([] { ShowDeliveryNote(*LastFinishedVisit()); });
            Save(dialog, output);
            dialog->hide();
        }
        SaveBoxes(mainMenu.get(), output);
        dataModule.DBsales.Execute(std::string("drop database ") + kDatabase);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        result = 1;
    }
    DMsales = nullptr;
    std::filesystem::remove_all(scratch);
    return result;
}
