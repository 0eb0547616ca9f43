// A database account that may use the six tables but not create any (select, insert,
// update and delete on those six only): connecting says once which added tables are
// missing and why, and the work of the six tables goes on without them. "Klaar" finishes
// without the history, the replenishment list works, the day close is saved, and what
// needs the history or a count says why.
#include "app/MainMenu.h"
#include "base/PersonPort.h"
#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "counting/DayClose.h"
#include "counting/LoadCheck.h"
#include "exchange/FinishOrders.h"
#include "store/Schema.h"
#include "support/VisitFixture.h"
#include "visit/CustomerSelection.h"
#include "visit/QuantityDialog.h"
#include "visit/Replenishment.h"
#include "visit/VisitHistory.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

using Rows = std::vector<std::string>;

class RestrictedAccountTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Drops each added table, so the connection has to try to create them again under the
        // restricted account.
        for (const std::string& statement : kAddedTables)
            Exec("drop table " + QuoteIdentifier(AddedTableName(statement)));
        Connection& admin = database.Admin();
        admin.Execute("create user '" + user_ + "'@'localhost' identified by 'van-pass'");
        // Only data rights on the six tables are granted. Creating the added tables is therefore
        // denied.
        for (const char* table :
             {"assortiment", "voorraad", "klantlijst", "bestelling", "bestelregels", "bestelserienrs"})
            admin.Execute("grant select,insert,update,delete on " + QuoteIdentifier(database.Name()) + "." + table +
                          " to '" + user_ + "'@'localhost'");
        // The restricted account's settings are saved and loaded again, so the connection below
        // uses them.
        TSettings restricted = TestServerSettings(database.Name());
        restricted.SQLDB_User = user_;
        restricted.SQLDB_Password = "van-pass";
        SaveSettings(restricted);
        LoadSettings();
        SetFixedClock(LocalTime{2024, 3, 5, 10, 0, 0});
        Settings.persnr = 7;
        ASSERT_TRUE(ConnectDatabaseOrTell()) << dm.DBsales.LastError();
        // Exactly one message is expected. It is kept in told and cleared, so each test starts
        // with no events.
        ASSERT_EQ(person.events.size(), 1u);
        told = person.events.front();
        person.events.clear();
    }
    void TearDown() override {
        // "if exists" also covers a run whose SetUp failed before the user was created.
        database.Admin().Execute("drop user if exists '" + user_ + "'@'localhost'");
        VisitTest::TearDown();
    }

    // The process id keeps the account name apart for runs sharing one database server.
    const std::string user_ = "zr_" + std::to_string(::getpid());
    std::string told;
};

TEST_F(RestrictedAccountTest, ConnectingTellsOnceWhichTablesAreMissingAndWhy) {
    // rfind at position 0 checks that the message starts with this text. The rest holds the
    // server's reason.
    EXPECT_EQ(
        told.rfind("inform: De database mist de tabellen dagtelling, laadtelling, laadcontrole, bezoekbestelling, "
                   "bezoekartikel, routevolgorde, routedag, laadonbekend, aanvulnul, aanvulkort en uitgaandemail en "
                   "die konden "
                   "niet worden aangemaakt (",
                   0),
        0u)
        << told;
    // The server's refusal to create tables for this user is part of the reason given.
    EXPECT_NE(told.find("CREATE command denied to user '" + user_ + "'"), std::string::npos) << told;
    // Connecting again, as the settings screen's OK and the management screen do: not told twice.
    ASSERT_TRUE(ConnectDatabaseOrTell());
    EXPECT_TRUE(person.events.empty());
}

TEST_F(RestrictedAccountTest, KlaarFinishesTheOrdersWithTheirFilesAndLogsTheMissingHistory) {
    AddOrder(1, 325, "destroy");
    AddOrder(2, 325, "aanvul");
    AddLine(1, 1, 4711, 2);
    AddLine(2, 1, 42, 5);
    SelectedCustomer = 325;
    person.Answers({Answer::Yes});

    EXPECT_TRUE(FinishCustomerOrders());

    // Both orders are finished, and their order and text files are written, even though the visit
    // history cannot be kept.
    EXPECT_EQ(OrderStates(), (Rows{"1|1|-", "2|1|-"}));
    for (const char* file : {"bestel/1.xml", "bestel/2.xml", "bestel/20240305/1.txt", "bestel/20240305/2.txt"})
        EXPECT_TRUE(Written(file)) << file;
    EXPECT_EQ(person.events, (Rows{"ask: Bestellingen klaar melden voor deze klant?",
                                   "inform: Klaar. Sluit af of selecteer een nieuwe klant."}));
    const Rows log = DayLogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "20240305 10:00 Bezoek van klant 325 klaar gemeld zonder bezoekgeschiedenis: de database mist "
                        "de tabellen ervan"),
              log.end());
}

TEST_F(RestrictedAccountTest, TheReplenishmentListWorksAndVoorstelSaysWhy) {
    Exec("insert into assortiment (APN,omschrijving,cat,subcat) values (101,'Appelsap','Dranken','Sap')");
    SearchCustomers("Bakker");
    ASSERT_TRUE(SelectCustomer());
    TReplenishment screen;
    screen.FormShow();
    // Makes Dranken the current category, so the article 101 added above is the one put on the
    // list.
    ASSERT_TRUE(dm.cdsDBsCat.Locate("cat", "Dranken"));
    screen.quantity = 3;
    screen.AddToReplenishmentList();
    screen.FollowListLine();
    EXPECT_EQ(screen.lineSum, kNoVisitHistory + ".");
    screen.SuggestList();
    // When the quantity dialog opens, 0 is entered and confirmed, as a person would.
    person.OnShow(Screen::NewAantal, [this] {
        person.Shown<TQuantityDialog>().quantity = 0;
        person.Shown<TQuantityDialog>().Confirm();
    });
    screen.PageControlAanvullenChange(ReplenishmentTab::List);
    screen.ChangeListLineQuantity();
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events.front(), "inform: " + kNoVisitHistory + ": er is niets voor te stellen.");
    // Without a visit history, nothing is suggested, so no order line is added for 101.
    EXPECT_TRUE(QueryRows("select * from bestelregels where APN=101").empty());
}

TEST_F(RestrictedAccountTest, TheDayCloseIsSavedAndTheCountsAndTheRouteSayWhy) {
    AddOrder(1, 325, "restock");
    AddLine(1, 1, 4711, 2);
    TDayClose dayClose;
    dayClose.FormShow();
    dayClose.scanText = "4711";
    dayClose.Scan();
    dayClose.PageControlChange(DayCloseTab::Returns);
    dayClose.PageControlChange(DayCloseTab::Route);
    dayClose.PageControlChange(DayCloseTab::Differences);
    Document saved;
    dayClose.SaveReport([&](const std::string&, const Document& report) { saved = report; });
    const std::string noCount = "inform: Tellen kan niet: de database mist de tabel dagtelling voor de telling.";
    // The four steps before the save give only two messages, both about the missing dagtelling
    // table; the third message is the save.
    ASSERT_EQ(person.events.size(), 3u);
    EXPECT_EQ(person.events[0], noCount);
    EXPECT_EQ(person.events[1], noCount);
    EXPECT_EQ(person.events[2].rfind("inform: De dagafsluiting is opgeslagen als ", 0), 0u);
    EXPECT_EQ(saved.title, "Dagafsluiting 05-03-2024");
    // The report states in its header that visits and returns come only from orders still open.
    EXPECT_NE(std::find(saved.headerLines.begin(), saved.headerLines.end(),
                        kNoVisitHistory + "; bezoeken en retouren alleen van bestellingen die nog open zijn."),
              saved.headerLines.end());
    ASSERT_GE(saved.sections.size(), 2u);
    EXPECT_EQ(saved.sections[1].rows, (std::vector<Rows>{{"4711", "Pindakaas 350g", "0", "2"}}));

    person.events.clear();
    TLoadCheck loadCheck;
    loadCheck.FormShow();
    // The load check cannot count without its laadtelling table and says so when opened.
    EXPECT_EQ(person.events, Rows{"inform: Tellen kan niet: de database mist de tabel laadtelling voor de telling."});

    person.events.clear();
    // Opening the route screen reports that today's route cannot be shown without the visit
    // history.
    OpenFromMainMenu(Screen::Route);
    EXPECT_EQ(person.events, Rows{"inform: " + kNoVisitHistory + ", dus ook de route van vandaag niet."});
}
