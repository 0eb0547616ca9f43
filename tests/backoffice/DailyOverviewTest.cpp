/*
 * Tests TDailyOverview on a VisitTest fixture. Orders come from AddOrder and files from
 * WriteFileBytes. FormShow then fills the title, the two status texts and the list
 * dm.cdsDBsBestellijst. Listed and OrderList read order numbers from that list and from
 * dm.cdsDBsBestel. Shown joins a status text and its colour so each check is one comparison.
 * RewriteOrderFiles and CheckWebshop report through person.events, which the tests compare at the
 * end.
 */
#include "backoffice/DailyOverview.h"
#include "context/Selection.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

class DailyOverviewTest : public VisitTest {
protected:
    void SetUp() override { VisitTest::SetUp(); }
    // Walks from First to Eof, which moves the list's cursor; a caller that needs a particular row
    // must Locate it again afterwards.
    std::vector<std::string> Listed() {
        std::vector<std::string> numbers;
        RowList& list = dm.cdsDBsBestellijst;
        for (list.First(); !list.Eof(); list.Next()) numbers.push_back(list.AsString("bestelnummer"));
        return numbers;
    }
    std::vector<std::string> OrderList() {
        std::vector<std::string> numbers;
        for (dm.cdsDBsBestel.First(); !dm.cdsDBsBestel.Eof(); dm.cdsDBsBestel.Next())
            numbers.push_back(dm.cdsDBsBestel.AsString("bestelnummer"));
        return numbers;
    }
    // Every colour other than Red is shown as green.
    static std::string Shown(const StatusText& status) {
        return status.text + (status.colour == StatusColour::Red ? " (red)" : " (green)");
    }
    TDailyOverview overview;
};

TEST_F(DailyOverviewTest, TitleAndOpenOrdersLabel) {
    SelectedCustomerText = "325, Jansen, Dorpsstraat 12, Utrecht";
    AddOrder(1, 325, "aanvul", "2024-03-05 09:00:00", 1);
    overview.FormShow();
    EXPECT_EQ(overview.title, "ZIVO // Overzicht - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(Shown(overview.openOrders), "Alle bestellingen klaar gemeld. (green)");
    // With orders 2 and 3 left open, the red text names customer 40, the customer of order 3, and
    // not 12.
    AddOrder(2, 12, "aanvul");
    AddOrder(3, 40, "restock");
    overview.FormShow();
    EXPECT_EQ(Shown(overview.openOrders), "Er zijn nog bestellingen open van klant 40. (red)");
}

TEST_F(DailyOverviewTest, AnyXmlEntryDirectlyInBestelMeansFilesWaitForUpload) {
    // Together the cases show that an entry counts only when it lies directly in bestel and its
    // name ends in .xml, whether file or directory and even if empty; a dated subfolder or a .bak
    // suffix does not count.
    const struct {
        const char* entry;
        bool directory;
        const char* shown;
    } cases[] = {
        {"bestel/20240304/5.xml", false, "Alle bestellingen zijn ge-upload. (green)"},
        {"bestel/5.xml.bak", false, "Alle bestellingen zijn ge-upload. (green)"},
        {"bestel/leeg.xml", false, "Er zijn nog bestellingen om te uploaden. (red)"},
        {"bestel/map.xml", true, "Er zijn nog bestellingen om te uploaden. (red)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Clearing bestel before each case keeps one case's entry from deciding the next case's
        // result.
        std::filesystem::remove_all(folder.File("bestel"));
        std::filesystem::create_directories(std::filesystem::path(folder.File(c.entry)).parent_path());
        if (c.directory)
            std::filesystem::create_directory(folder.File(c.entry));
        else
            WriteFileBytes(folder.File(c.entry), "");
        overview.FormShow();
        EXPECT_EQ(Shown(overview.filesToUpload), c.shown);
    }
}

TEST_F(DailyOverviewTest, RecentOrdersAreYesterdayAndTodayOrTheLastSevenDays) {
    // With the clock at 10 March 08:30, yesterday-and-today starts at 9 March 00:00 and the week
    // at 4 March 00:00. Order 1 (3 March 23:59:59) falls in neither, and orders 2 and 3 fall only
    // in the week.
    SetFixedClock(LocalTime{2024, 3, 10, 8, 30, 0});
    const char* dates[] = {"2024-03-03 23:59:59", "2024-03-04 00:00:00", "2024-03-08 23:59:59", "2024-03-09 00:00:00",
                           "2024-03-10 07:00:00"};
    int number = 1;
    for (const char* date : dates) AddOrder(number++, 325, "aanvul", date, 1);
    // Order 6 has nulls where the other orders carry values and is listed in neither view.
    Exec("insert into bestelling values(6,325,null,1,null,'aanvul',null)");

    // FormShow resets week to false, so the form opens on yesterday and today whatever was set
    // before.
    overview.week = true;
    overview.FormShow();
    EXPECT_FALSE(overview.week);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"4", "5"}));
    overview.ShowWeek(true);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"2", "3", "4", "5"}));
    overview.ShowWeek(false);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"4", "5"}));
    overview.FormClose();
    EXPECT_FALSE(dm.cdsDBsBestellijst.Active());
}

TEST_F(DailyOverviewTest, RewriteOncePerDayOnlyForFinishedOrders) {
    SelectedCustomer = 12;
    AddOrder(1, 12, "aanvul");  // the selected customer's open order
    AddOrder(5, 325, "restock", "2024-03-04 16:00:00", 1);
    AddLine(5, 1, 4711, 3);
    std::filesystem::create_directories(folder.File("bestel/20240304"));
    WriteFileBytes(folder.File("bestel/20240304/5.txt"), "finished yesterday");
    overview.FormShow();

    // Order 1 is open, so the first rewrite is refused with the first message; order 5 is finished
    // and is rewritten by the second call.
    ASSERT_TRUE(dm.cdsDBsBestellijst.Locate("bestelnummer", "1"));
    overview.RewriteOrderFiles();
    ASSERT_TRUE(dm.cdsDBsBestellijst.Locate("bestelnummer", "5"));
    overview.RewriteOrderFiles();
    // The rewrite writes bestel/5.xml and a new text copy in the 20240305 folder, showing the line
    // as quantity -0003.
    EXPECT_TRUE(Written("bestel/5.xml"));
    EXPECT_NE(Read("bestel/20240305/5.txt").find("-0003  4711    Pindakaas 350g"), std::string::npos);
    // Afterwards dm.cdsDBsBestel again holds only the selected customer's open order 1, and
    // neither order's state changed.
    EXPECT_EQ(OrderList(), std::vector<std::string>{"1"});
    EXPECT_EQ(OrderStates(), (std::vector<std::string>{"1|0|-", "5|1|-"}));
    // The third call finds the text file the second call wrote and refuses to overwrite it, so an
    // order can be rewritten once per day.
    overview.RewriteOrderFiles();

    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Herschrijven kan alleen als de bestelling klaar gemeld is",
                                        "inform: Er staat al een bestand " + folder.File("bestel/20240305/5.txt") +
                                            ". Overschrijven mag niet, dus wegschrijven lukt niet."}));
}

TEST_F(DailyOverviewTest, RewriteOnAnEmptyListIsRefused) {
    // An empty list gets the same refusal as an unfinished order.
    overview.FormShow();
    overview.RewriteOrderFiles();
    EXPECT_EQ(person.events,
              std::vector<std::string>{"inform: Herschrijven kan alleen als de bestelling klaar gemeld is"});
}

TEST_F(DailyOverviewTest, AFailedRewriteStillRestoresTheOrderList) {
    AddOrder(5, 325, "restock", "2024-03-04 16:00:00", 1);
    overview.FormShow();
    // A directory named bestel/5.xml makes writing the xml fail inside RunGuarded.
    std::filesystem::create_directories(folder.File("bestel/5.xml"));
    EXPECT_FALSE(RunGuarded([this] { overview.RewriteOrderFiles(); }));
    // Even after the failure, dm.DBsBestel's query is put back to customer -1 and status 0, which
    // matches no order here, so the order list is empty.
    EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= -1 and status= 0");
    EXPECT_TRUE(OrderList().empty());
}

TEST_F(DailyOverviewTest, CheckWebshopOpensTheOrderPageWithTheTokenAsAQueryValue) {
    // The first call uses the fixture's token. The second shows that the token is percent-encoded
    // (&, = and space), so it cannot split the query string.
    Settings.Domein = "shop.example.nl";
    overview.CheckWebshop();
    Settings.filtoken = "a&b=c d";
    overview.CheckWebshop();
    EXPECT_EQ(
        person.events,
        (std::vector<std::string>{
            "open: https://shop.example.nl/site/api/orderinfo.php?username=bus&password=s3cret-token&output=html",
            "open: https://shop.example.nl/site/api/orderinfo.php?username=bus&password=a%26b%3Dc%20d&output=html"}));
}
