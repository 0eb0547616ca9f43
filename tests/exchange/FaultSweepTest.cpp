// Every step that changes orders, run once for every statement and every file write or
// folder flush it reaches with that one failing (a server that refuses, a disk that is
// full, a folder whose new names do not reach the disk), then once
// more without a fault, as the person tries again. Afterwards the store and the files are
// as after one clean run: no order or line lost or doubled, no line in another order, no
// file cut short. The web shop gets an order twice only when the person said so. While
// the fault is in the way, the order list holds the customer's own open orders and every
// file its old or its new contents.
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/FinishOrders.h"
#include "exchange/ListSync.h"
#include "exchange/OrderUpload.h"
#include "exchange/VanStockSync.h"
#include "support/OrderFileText.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"
#include "visit/CustomerSelection.h"
#include "visit/Picking.h"
#include "visit/QuantityDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

namespace {

enum class Fault { Statement, FileWrite };
enum class Step { Finish, UploadTwoOrders, Pick, Correction, ListSync, StockSync };

std::string Name(Fault fault) { return fault == Fault::Statement ? "Statement" : "FileWrite"; }

std::string Name(Step step) {
    switch (step) {
        case Step::Finish:
            return "Finish";
        case Step::UploadTwoOrders:
            return "UploadTwoOrders";
        case Step::Pick:
            return "Pick";
        case Step::Correction:
            return "Correction";
        case Step::ListSync:
            return "ListSync";
        case Step::StockSync:
            return "StockSync";
    }
    return "";
}

void PrintTo(Step step, std::ostream* out) { *out << Name(step); }
void PrintTo(Fault fault, std::ostream* out) { *out << Name(fault); }

const std::string kOldArticleList = "APN;merk\r\n4711;oud\r\n";
const std::string kOldCustomerList = "325,'Oud','','','','',NULL,'Oudorp','','','',NULL,NULL,'',''\r\n";
const std::string kArticleList =
    "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n"
    "4711;Merk;VP1;Brood;Beleg;Pindakaas;7;8;9;10;11;;\"Pot\";14;15;8710000004711\r\n"
    "42;Merk;VP2;Zuivel;Room;Room;7;8;9;10;11;EOL;\"Pak\";14;15;8710000000042\r\n";
const std::string kCustomerList =
    "325,'Jansen','','','Dorpsstraat','1',NULL,'Utrecht','','','',NULL,NULL,'',''\r\n"
    "12,'Bakker','','','Plein','9',NULL,'Zwolle','','','',NULL,NULL,'',''\r\n";
const std::vector<OrderFileLine> kUploadLines[] = {{{4711, 3}, {42, 1}}, {{42, 5}}};
const int kUploadOrders[] = {501, 502};

// What the store and the files hold, for comparing one world with another.
struct World {
    std::vector<std::string> store;
    std::map<std::string, std::string> files;
};

class FaultSweepTest : public StoreTest, public ::testing::WithParamInterface<std::tuple<Step, Fault>> {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (HasFatalFailure()) return;
        SetFixedClock(LocalTime{2024, 3, 5, 14, 32, 0});
        peer.UseInSettings();
        Settings.persnr = 7;
        Settings.filiaalnummer = 12;
        WriteFileBytes(peer.DataFolder() + "/assortiment.csv", kArticleList);
        WriteFileBytes(peer.DataFolder() + "/klanten.txt", kCustomerList);
        WriteFileBytes(peer.DataFolder() + "/voorraad.txt", "202401311000\r\n4711;50\r\n42;60\r\n");
        person.standingAnswer = Answer::Yes;
    }
    void TearDown() override {
        dm.DBsales.InjectFaults(nullptr);
        InjectFileWriteFaults(nullptr);
        StoreTest::TearDown();
    }

    Step step() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()); }

    // The step's starting point: the same store and files every time.
    void Prepare() {
        for (const char* table : {"bestelserienrs", "bestelregels", "bestelling", "voorraad", "assortiment",
                                  "klantlijst", "bezoekbestelling", "bezoekartikel"})
            Exec(std::string("delete from ") + table);
        for (const auto& entry : std::filesystem::directory_iterator(Settings.ExeFolder)) {
            const std::string name = entry.path().filename();
            if (name != "ZIVOSales.ini" && name != "peer") std::filesystem::remove_all(entry.path());
        }
        ForceDirectories(TodayFolder());
        CreateDayLogIfMissing();
        person.events.clear();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','1','Utrecht'),(12,'Bakker','Plein','9','Zwolle')");
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat,ean,tag) values"
            "(4711,'Pindakaas','Brood','Beleg','8710000004711','00'),(42,'Room','Zuivel','Room','8710000000042','00')");
        Exec("insert into voorraad values(4711,100),(42,100)");
        // Another customer's finished order: nothing of a step may land in it.
        Exec("insert into bestelling values(900,12,'2024-03-04 10:00:00',1,null,'aanvul',null)");
        Exec("insert into bestelregels values(900,1,4711,7)");
        SelectedCustomer = 325;
        SelectedCustomerText = "325, Jansen, Dorpsstraat 1, Utrecht";
        switch (step()) {
            case Step::Finish:
                return PrepareFinish();
            case Step::UploadTwoOrders:
                return PrepareUpload();
            case Step::Pick:
                return PreparePicking("11,1,4711,3", "12,1,42,1");
            case Step::Correction:
                return PrepareCorrection();
            case Step::ListSync:
                return PrepareListSync();
            case Step::StockSync:
                return PrepareStockSync();
        }
    }

    void PrepareFinish() {
        Exec(
            "insert into bestelling values(1,325,'2024-03-05 09:00:00',0,null,'destroy',null),"
            "(2,325,'2024-03-05 09:00:00',0,null,'restock',null),(3,325,'2024-03-05 09:00:00',0,null,'backorder',null),"
            "(4,325,'2024-03-05 09:00:00',0,null,'aanvul',null)");
        Exec("insert into bestelregels values(1,1,42,2),(2,1,4711,1),(4,1,4711,3),(4,2,42,0)");
        Exec("insert into bestelserienrs values(4,1,4711,'L1')");
        ReopenOrderList(SelectedCustomerOpenOrdersCondition());
    }

    void PrepareUpload() {
        for (int i = 0; i < 2; ++i) {
            const std::string number = std::to_string(kUploadOrders[i]);
            Exec("insert into bestelling values(" + number + "," + (i ? "12" : "325") +
                 ",'2024-03-05 10:00:00',1,null,'aanvul',null)");
            for (size_t line = 0; line < kUploadLines[i].size(); ++line)
                Exec("insert into bestelregels values(" + number + "," + std::to_string(line + 1) + "," +
                     std::to_string(kUploadLines[i][line].apn) + "," + std::to_string(kUploadLines[i][line].quantity) +
                     ")");
            WriteFileBytes(Settings.ExeFolder + "/bestel/" + number + ".xml", UploadFile(i), true);
        }
        ordersAtPeerBefore = peer.sim.Orders().size();
    }

    // The customer's open backorder and aanvul orders, each with one line ("order,line,apn,aantal"),
    // the picked line with a batch code, and the picking screen open.
    void PreparePicking(const std::string& toPickLine, const std::string& pickedLine) {
        const auto order = [](const std::string& line) { return line.substr(0, line.find(',')); };
        Exec("insert into bestelling values(" + order(toPickLine) +
             ",325,'2024-03-05 09:00:00',0,null,'backorder',null),(" + order(pickedLine) +
             ",325,'2024-03-05 09:00:00',0,null,'aanvul',null)");
        Exec("insert into bestelregels values(" + toPickLine + "),(" + pickedLine + ")");
        Exec("insert into bestelserienrs values(" + pickedLine.substr(0, pickedLine.rfind(',')) + ",'B1')");
        ReopenOrderList(SelectedCustomerOpenOrdersCondition());
        picking.FormShow();
    }

    void PrepareCorrection() {
        PreparePicking("21,1,4711,1", "22,1,4711,3");
        picking.PageControlVerzamelgridsChange(PickingTab::Picked);
        person.OnShow(Screen::NewAantal, [this] {
            person.Shown<TQuantityDialog>().quantity = 1;
            person.Shown<TQuantityDialog>().Confirm();
        });
    }

    void PrepareListSync() {
        WriteFileBytes(AssortmentFilePath(), kOldArticleList + '\0');
        WriteFileBytes(CustomerListFilePath(), kOldCustomerList);
        ReopenOrderList(SelectedCustomerOpenOrdersCondition());
    }

    void PrepareStockSync() {
        Exec(
            "insert into bestelling values(31,325,'2024-01-29 10:00',1,null,'aanvul','2024-01-30 08:00:00'),"
            "(32,325,'2024-01-29 10:00',1,null,'restock','2024-01-31 10:30:00'),"
            "(33,325,'2024-03-05 09:00',0,null,'aanvul',null)");
        Exec("insert into bestelregels values(31,1,4711,2),(31,2,42,1),(32,1,4711,1),(33,1,42,4)");
        Exec("insert into bestelserienrs values(31,1,4711,'L31'),(32,1,4711,'L32')");
        ReopenOrderList(SelectedCustomerOpenOrdersCondition());
    }

    std::string UploadFile(int i) const { return DeliveryOrderFileText(i ? 12 : 325, kUploadLines[i]); }

    // The step as the person starts it; a failure reaches the general error handler.
    void Run() {
        switch (step()) {
            case Step::Finish:
                RunGuarded(FinishCustomerOrders);
                return;
            case Step::UploadTwoOrders:
                RunGuarded(UploadOrders);
                return;
            case Step::Pick:
                return PickAsThePersonDoes();
            case Step::Correction:
                RunGuarded([&] {
                    RowList& picked = dm.cdsDBsBestelitems;
                    if (picked.Active() && picked.Locate("apn", "4711")) picking.ChangePickedLineQuantity();
                });
                return;
            case Step::ListSync:
                RunGuarded(SyncLists);
                return;
            case Step::StockSync:
                RunGuarded(SyncVanStock);
                return;
        }
    }

    // A scan, and "OK" once the scan proposed the quantity.
    void PickAsThePersonDoes() {
        bool proposed = false;
        RunGuarded([&] {
            picking.scanText = "4711";
            proposed = picking.CheckScannedArticle(true).has_value();
        });
        if (proposed) RunGuarded([&] { picking.RecordPick(); });
    }

    // How many statements, or file writes, the step reaches when nothing fails.
    int Reach() {
        StatementFaults statements;
        FileWriteFaults writes;
        dm.DBsales.InjectFaults(&statements);
        InjectFileWriteFaults(&writes);
        Run();
        dm.DBsales.InjectFaults(nullptr);
        InjectFileWriteFaults(nullptr);
        return fault() == Fault::Statement ? statements.count : writes.count;
    }

    void RunFailing(int n) {
        StatementFaults statements;
        FileWriteFaults writes;
        if (fault() == Fault::Statement) {
            statements.failAt = n;
            dm.DBsales.InjectFaults(&statements);
        } else {
            writes.failAt = n;
            InjectFileWriteFaults(&writes);
        }
        Run();
        dm.DBsales.InjectFaults(nullptr);
        InjectFileWriteFaults(nullptr);
    }

    World Now() {
        World world;
        for (const auto& [prefix, sql] : std::vector<std::pair<std::string, std::string>>{
                 {"order ",
                  "select bestelnummer,klantnummer,status,levorderref,if(datum is null,'-','dated'),"
                  "if(uploaddatum is null,'-','up') from bestelling order by 1"},
                 {"line ", "select * from bestelregels order by 1,2"},
                 {"batch ", "select * from bestelserienrs order by 1,2,4"},
                 {"stock ", "select * from voorraad order by 1"},
                 {"article ", "select APN,omschrijving,tag,ean from assortiment order by 1"},
                 {"customer ", "select klantnummer,achternaam,plaats from klantlijst order by 1"},
                 {"visit ", "select klantnummer,bestelnummer,levorderref from bezoekbestelling order by 1,2"},
                 {"visited ", "select klantnummer,APN,aanvul,destroy,restock from bezoekartikel order by 1,2"}})
            for (const std::string& row : QueryRows(sql)) world.store.push_back(prefix + row);
        for (const auto& [path, bytes] : Files()) {
            const std::string name = std::filesystem::path(path).filename();
            // Logs grow with every try and a backup shows the state it was taken in.
            if (name != "LogVandaag.txt" && name != "log.txt" && !name.starts_with("Backup")) world.files[path] = bytes;
        }
        return world;
    }

    // Every file the application keeps, by its path below ExeFolder.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Settings.ExeFolder)) {
            const std::string path = std::filesystem::relative(entry.path(), Settings.ExeFolder);
            if (path.starts_with("peer") || !entry.is_regular_file()) continue;
            files[path] = ReadFileBytes(entry.path());
        }
        return files;
    }

    // No file cut short and no temporary file left: an order file ends with its closing
    // element, a list file with its zero byte or a line end, every other text with a line end.
    void ExpectEveryFileWhole() {
        for (const auto& [path, bytes] : Files()) {
            const std::string name = std::filesystem::path(path).filename();
            EXPECT_FALSE(name.starts_with(".")) << "left behind: " << path;
            if (bytes.empty()) continue;
            if (name.find(".xml") != std::string::npos && !name.ends_with("response.xml"))
                EXPECT_TRUE(bytes.ends_with("</Order>\r\n")) << path;
            else
                EXPECT_TRUE(bytes.ends_with("\r\n") || bytes.ends_with('\0')) << path;
        }
        if (step() == Step::ListSync) {
            for (const auto& [path, versions] : std::map<std::string, std::vector<std::string>>{
                     {AssortmentFilePath(), {kOldArticleList + '\0', kArticleList + '\0'}},
                     {CustomerListFilePath(), {kOldCustomerList, kCustomerList}}})
                EXPECT_NE(std::find(versions.begin(), versions.end(), ReadFileBytes(path)), versions.end()) << path;
        }
    }

    // The order list holds the selected customer's own open orders again.
    void ExpectTheCustomersOrderList() { EXPECT_EQ(dm.DBsBestel.Line(7), SelectedCustomerOpenOrdersCondition()); }

    // Each order reached the web shop once, or once more for every time the person said
    // to send it again; and it is recorded and filed (an acceptance that could not be
    // recorded at first is recorded by the next upload, which does not send it again).
    void ExpectEachOrderUploadedOnce() {
        const std::vector<webshopsim::ReceivedOrder> received = peer.sim.Orders();
        for (int i = 0; i < 2; ++i) {
            const std::string nr = std::to_string(kUploadOrders[i]);
            SCOPED_TRACE("order " + nr);
            const auto sent =
                std::count_if(received.begin() + static_cast<std::ptrdiff_t>(ordersAtPeerBefore), received.end(),
                              [&](const auto& order) { return order.body == UploadFile(i); });
            const auto asked = std::count_if(person.events.begin(), person.events.end(), [&](const std::string& event) {
                return event.starts_with("ask: Bestelling " + nr + " ");
            });
            EXPECT_GE(sent, 1);
            EXPECT_LE(sent, 1 + asked);
            EXPECT_EQ(QueryText("select if(uploaddatum is null,'-','up') from bestelling where bestelnummer=" + nr),
                      "up");
            EXPECT_FALSE(FileExists(Settings.ExeFolder + "/bestel/" + nr + ".xml"));
            EXPECT_FALSE(FileExists(Settings.ExeFolder + "/bestel/" + nr + ".onderweg"));
            EXPECT_EQ(ReadFileBytes(TodayFolder() + "/" + nr + "202403051432.xml"), UploadFile(i));
        }
        EXPECT_EQ(QueryRows("select bestelnummer,status,levorderref from bestelling order by 1"),
                  (std::vector<std::string>{"501|1|aanvul", "502|1|aanvul", "900|1|aanvul"}));
        EXPECT_EQ(QueryRows("select * from bestelregels order by 1,2"),
                  (std::vector<std::string>{"501|1|4711|3", "501|2|42|1", "502|1|42|5", "900|1|4711|7"}));
    }

    WebshopPeer peer{folder.File("peer")};
    TPicking picking;
    size_t ordersAtPeerBefore = 0;
};

TEST_P(FaultSweepTest, NothingIsLostDoubledMisplacedOrCutShortWhateverFails) {
    Prepare();
    const int reached = Reach();
    ASSERT_GT(reached, 0);
    const World clean = Now();
    if (step() == Step::UploadTwoOrders) ExpectEachOrderUploadedOnce();
    // The finished visit is in the history with its orders; a run that failed half-way has
    // it all or not at all, and the next try leaves it once.
    if (step() == Step::Finish) {
        EXPECT_NE(std::find(clean.store.begin(), clean.store.end(), "visited 325|4711|3|0|1"), clean.store.end());
    }

    std::ptrdiff_t folderFlushesFailed = 0;
    for (int n = 1; n <= reached; ++n) {
        SCOPED_TRACE(Name(fault()) + " " + std::to_string(n) + " of " + std::to_string(reached) + " fails");
        Prepare();
        RunFailing(n);
        folderFlushesFailed += std::count_if(person.events.begin(), person.events.end(), [](const std::string& e) {
            return e.find("Cannot flush the folder of") != std::string::npos;
        });
        ExpectEveryFileWhole();
        ExpectTheCustomersOrderList();

        Run();
        ExpectEveryFileWhole();
        ExpectTheCustomersOrderList();
        if (step() == Step::UploadTwoOrders) {
            ExpectEachOrderUploadedOnce();
        } else {
            const World now = Now();
            EXPECT_EQ(now.store, clean.store);
            EXPECT_EQ(now.files, clean.files);
        }
        if (HasFailure()) break;  // the first n that fails tells enough
    }
    // Every file the steps write is renamed into place.
    if (fault() == Fault::FileWrite) {
        EXPECT_GT(folderFlushesFailed, 0);
    }
}

// A pick and a correction write no file.
INSTANTIATE_TEST_SUITE_P(
    StepsAndFaults, FaultSweepTest,
    ::testing::Values(std::tuple{Step::Finish, Fault::Statement}, std::tuple{Step::Finish, Fault::FileWrite},
                      std::tuple{Step::UploadTwoOrders, Fault::Statement},
                      std::tuple{Step::UploadTwoOrders, Fault::FileWrite}, std::tuple{Step::Pick, Fault::Statement},
                      std::tuple{Step::Correction, Fault::Statement}, std::tuple{Step::ListSync, Fault::Statement},
                      std::tuple{Step::ListSync, Fault::FileWrite}, std::tuple{Step::StockSync, Fault::Statement},
                      std::tuple{Step::StockSync, Fault::FileWrite}),
    [](const auto& instance) { return Name(std::get<0>(instance.param)) + Name(std::get<1>(instance.param)); });

}  // namespace
