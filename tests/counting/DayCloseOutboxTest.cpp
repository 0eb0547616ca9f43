/*
 * Checks the last section of the day close report, "Nog niet verstuurd". With nothing pending it
 * has no rows and one all-sent line. With an unsent order file and a refused outgoing mail it
 * lists both.
 */
#include "base/TextFile.h"
#include "context/Settings.h"
#include "counting/DayCloseReport.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
using Rows = std::vector<std::vector<std::string>>;

// Builds the whole report on each call, so every check sees the database as it stands at that
// moment.
DocumentSection LastSection() { return DayCloseDocument().sections.back(); }
}  // namespace

class DayCloseOutboxTest : public StoreTest {};

TEST_F(DayCloseOutboxTest, TheReportListsWhatHasNotLeftTheVanOrThatAllIsSent) {
    EXPECT_EQ(LastSection().title, "Nog niet verstuurd");
    EXPECT_TRUE(LastSection().rows.empty());
    EXPECT_EQ(LastSection().totals, std::vector<std::string>{"Alles is verstuurd."});

    // With an order file left in the order folder, order 123 is expected to show as waiting. Of
    // the two mails, only the refused one is expected to be listed, with its reply.
    AddOrder(123, 325, "aanvul", "2024-03-05 14:30:00", 1);
    WriteFileBytes(BestelFolder() + "/123.xml", "");
    Exec(
        "insert into uitgaandemail (messageid,bestand,van,aan,onderwerp,status,antwoord,aangemaakt,verstuurd) values"
        "('<1@zivo.nl>','1.eml','bus@zivo.nl','fout@bakker.nl','Pakbon 05-03-2024','geweigerd','550 User unknown',"
        "now(),null),"
        "('<2@zivo.nl>','2.eml','bus@zivo.nl','inkoop@jansen.nl','Pakbon 05-03-2024','verstuurd',null,now(),now())");
    EXPECT_EQ(LastSection().rows,
              (Rows{{"Bestelling", "123", "wacht"},
                    {"E-mail", "fout@bakker.nl, Pakbon 05-03-2024", "geweigerd: 550 User unknown"}}));
    // Once anything is listed, the all-sent line is dropped and the section has no totals.
    EXPECT_TRUE(LastSection().totals.empty());
}
