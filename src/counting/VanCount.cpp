/*
 * Reads and changes the van counts stored in the dagtelling and laadtelling tables. Changes go
 * through Run on the shared transaction query, and reads go through Lines, which joins the
 * assortiment table for descriptions. ReadVanCount lists lines in ListedBefore order: by
 * description ignoring case, then by APN. Summarise totals lines and pieces and finds the earliest
 * scan.
 */
#include "counting/VanCount.h"

#include "store/SalesDM.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {
void Run(const std::string& statement) {
    TDMsales& dm = *DMsales;
    // The shared query is reset before each statement is added and run.
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add(statement);
    dm.DBsQueryTrans.ExecSQL();
}

// The count's lines with these conditions, as the table holds them.
std::vector<CountedLine> Lines(const std::string& table, const std::string& where) {
    const RowData data = DMsales->DBsales.Query(
        "select t.APN,ifnull(a.omschrijving,''),t.aantal,date_format(t.gescand,'%Y-%m-%d %H:%i:%s')"
        " from " +
        table + " t left join assortiment a on a.APN=t.APN" + where);
    std::vector<CountedLine> lines(data.RowCount());
    for (size_t row = 0; row < data.RowCount(); ++row) {
        lines[row] = {std::atoi(std::string(data.Text(row, 0)).c_str()), std::string(data.Text(row, 1)),
                      std::atoi(std::string(data.Text(row, 2)).c_str()),
                      ParseDatabaseDateTime(std::string(data.Text(row, 3))).value_or(LocalTime{})};
    }
    return lines;
}

// Latin-1 letters without regard to case: A-Z and À-Þ (except ×) as their small forms.
unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes below 0x80 are lowercased with std::tolower.
    if (u < 0x80) return static_cast<unsigned char>(std::tolower(u));
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<unsigned char>(u + 0x20);
    return u;
}

int CompareWithoutCase(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter one comes first: "ab" comes before
    // "abc".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
}  // namespace

const VanCountKind kDayCloseCount{"dagtelling", "Telling dagafsluiting"};
const VanCountKind kLoadCheckCount{"laadtelling", "Laadcontrole"};

std::optional<CountedLine> CountableArticle(int apn) {
    const std::string number = std::to_string(apn);
    // An article counts if it is in the assortiment, with its description, or only in voorraad,
    // with an empty description. limit 1 takes the first row found.
    const RowData found = DMsales->DBsales.Query("select ifnull(omschrijving,'') from assortiment where APN=" + number +
                                                 " union all select '' from voorraad where APN=" + number + " limit 1");
    if (found.RowCount() == 0) return std::nullopt;
    return CountedLine{apn, std::string(found.Text(0, 0)), 0, {}};
}

CountedLine AddToVanCount(const std::string& table, const CountedLine& article, int pieces) {
    const std::string count = std::to_string(pieces);
    Run("insert into " + table + " values(" + std::to_string(article.apn) + "," + count + ",str_to_date('" +
        FormatStamp12(LocalNow()) + "','%Y%m%d%H%i')) on duplicate key update aantal=aantal+" + count);
    const std::vector<CountedLine> now = Lines(table, " where t.APN=" + std::to_string(article.apn));
    // The line is read back for its stored total and time; if nothing is found, the given article
    // is returned.
    return now.empty() ? article : now.front();
}

void SetVanCount(const std::string& table, int apn, int pieces) {
    const std::string where = " where APN=" + std::to_string(apn);
    // Setting zero pieces removes the line rather than keeping an empty one.
    Run(pieces == 0 ? "delete from " + table + where
                    : "update " + table + " set aantal=" + std::to_string(pieces) + where);
}

void ClearVanCount(const std::string& table) { Run("delete from " + table); }

bool VanCountKept(const std::string& table) { return !DMsales->missingTables.Lacks(table); }

std::string VanCountMissingText(const std::string& table) {
    return "Tellen kan niet: de database mist de tabel " + table + " voor de telling.";
}

std::vector<CountedLine> ReadVanCount(const std::string& table) {
    if (!VanCountKept(table)) return {};
    std::vector<CountedLine> lines = Lines(table, "");
    std::sort(lines.begin(), lines.end(), ListedBefore);
    return lines;
}

bool ListedBefore(const CountedLine& a, const CountedLine& b) {
    const int order = CompareWithoutCase(a.description, b.description);
    // Equal descriptions are ordered by APN, so the order is fixed.
    return order != 0 ? order < 0 : a.apn < b.apn;
}

VanCountSummary Summarise(const std::vector<CountedLine>& lines) {
    VanCountSummary summary;
    summary.articles = static_cast<int>(lines.size());
    for (const CountedLine& line : lines) {
        summary.pieces += line.counted;
        // since ends up as the earliest scan, and it stays empty when there are no lines.
        if (!summary.since || EarlierThan(line.since, *summary.since)) summary.since = line.since;
    }
    return summary;
}
