// The management screen's two synchronisation buttons against the web shop peer.
#include "backoffice/FrmBeheer.h"
#include "base/TextFile.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"

#include <QPushButton>

#include <gtest/gtest.h>

// Runs on StoreTest, whose folder and person the test uses.
class ManagementSyncTest : public StoreTest {};

TEST_F(ManagementSyncTest, SyncButtonsFetchTheListsAndTheStock) {
    // The peer serves files from its data folder, and UseInSettings points Settings at it so both
    // buttons reach it.
    WebshopPeer peer(folder.File("peer"));
    peer.UseInSettings();
    WriteFileBytes(peer.DataFolder() + "/assortiment.csv",
                   "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n"
                   "4711;Merk;VP;Dranken;Fris;Cola;7;8;9;10;11;;\"Tray\";14;15;8710000004711\r\n");
    WriteFileBytes(peer.DataFolder() + "/klanten.txt",
                   "12,\"\"Jansen\"\",NULL,NULL,NULL,NULL,NULL,\"\"Utrecht\"\",NULL,NULL,NULL,NULL,NULL,NULL,NULL\r\n");
    WriteFileBytes(peer.DataFolder() + "/voorraad.txt", "202401311000\r\n4711;12\r\n");
    TFormBeheer form;
    form.show();
    // ButtonSync fetches the assortment and the customer list, and SyncVrd fetches the stock; the
    // three inform messages arrive in that order.
    form.findChild<QPushButton*>("ButtonSync")->click();
    form.findChild<QPushButton*>("SyncVrd")->click();
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Assortiment is opgehaald", "inform: Klantinformatie is opgehaald",
                                        "inform: Voorraad is bijgewerkt"}));
    // The cross join gives one row only if each table holds exactly one row, so the header line is
    // not stored as an article, and the name is stored without its doubled quotes.
    EXPECT_EQ(QueryRows("select a.APN,k.achternaam,v.aantal from assortiment a, klantlijst k, voorraad v"),
              (std::vector<std::string>{"4711|Jansen|12"}));
}
