// The surroundings of a visit's back-office work: the clock on 5 March 2024 10:00, the
// settings that the order files print, customers, articles and helpers to add orders.
#pragma once

#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "support/TestDatabase.h"

#include <string>
#include <vector>

class VisitTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SetFixedClock(LocalTime{2024, 3, 5, 10, 0, 0});
        Settings.persnr = 7;
        Settings.filiaalnummer = 12;
        Settings.filtoken = "s3cret-token";
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht'),(12,'Bakker','Plein','9','Zwolle'),"
            "(40,'Visser','Markt','3','Rotterdam')");
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat) values (4711,'Pindakaas 350g','Brood','Beleg'),"
            "(42,'Caf\xe9 "
            "cr\xe8me','Zuivel','Room'),(99,'Leeg','Zuivel','Room'),(123456,'Grootverpakking','Zuivel','Room')");
    }

    // Per order: number, status and whether it has an upload moment ("1|1|up", "4|0|-").
    std::vector<std::string> OrderStates() {
        return QueryRows("select bestelnummer,status,if(uploaddatum is null,'-','up') from bestelling order by 1");
    }

    bool Written(const std::string& relative) { return FileExists(folder.File(relative)); }
    std::string Read(const std::string& relative) { return ReadFileBytes(folder.File(relative)); }
};
