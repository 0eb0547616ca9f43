/*
 * Stores the load check's unknown codes in the laadonbekend table, but only when that table
 * exists. A code is inserted with a count of 1 and each later scan adds one. They are read back in
 * volgnummer order and all deleted together when the count is cleared.
 */
#include "counting/UnknownCodes.h"

#include "store/SalesDM.h"

namespace {
constexpr const char* kTable = "laadonbekend";
// The widths of the table's columns: a longer code or reason is kept cut.
constexpr size_t kCodeWidth = 255;
constexpr size_t kWhyWidth = 255;

// Every function here does nothing, or returns nothing, when the table is missing.
bool Kept() { return !DMsales->missingTables.Lacks(kTable); }
}  // namespace

void AddUnknownCode(const std::string& code, const std::string& why) {
    if (!Kept()) return;
    // On a duplicate key only keer goes up, so reden and gescand keep the values from the first
    // scan.
    DMsales->DBsales.Execute(std::string("insert into ") + kTable +
                                 " (code,reden,keer,gescand) values(:code,:reden,1,str_to_date(:moment,'%Y%m%d%H%i'))"
                                 " on duplicate key update keer=keer+1",
                             {SqlValue::Str(code.substr(0, kCodeWidth)), SqlValue::Str(why.substr(0, kWhyWidth)),
                              SqlValue::Str(FormatStamp12(LocalNow()))});
}

std::vector<UnknownCode> ReadUnknownCodes() {
    std::vector<UnknownCode> codes;
    if (!Kept()) return codes;
    const RowData data =
        DMsales->DBsales.Query(std::string("select code,reden,keer,") +
                               "date_format(gescand,'%Y-%m-%d %H:%i:%s') from " + kTable + " order by volgnummer");
    for (size_t row = 0; row < data.RowCount(); ++row)
        codes.push_back({std::string(data.Text(row, 0)), std::string(data.Text(row, 1)), data.Number(row, 2),
                         ParseDatabaseDateTime(std::string(data.Text(row, 3))).value_or(LocalTime{})});
    return codes;
}

void ClearUnknownCodes() {
    if (Kept()) DMsales->DBsales.Execute(std::string("delete from ") + kTable);
}
