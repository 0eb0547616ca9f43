#include "exchange/TableImport.h"

#include "base/Errors.h"
#include "base/PersonPort.h"
#include "store/SalesDM.h"

#include <mysqld_error.h>

#include <algorithm>

namespace {
// How often the progress is shown and the windows repainted.
constexpr size_t kLinesPerProgress = 1000;

bool WholeNumbers(const std::vector<SqlValue>& row) {
    return std::all_of(row.begin(), row.end(), [](const SqlValue& v) { return v.kind != SqlValue::Kind::Text; });
}

// The rows as the bulk load reads them: tab-separated, "\N" for null, one per line.
std::string BulkText(const std::vector<std::vector<SqlValue>>& rows) {
    std::string text;
    text.reserve(rows.size() * 16);
    for (const std::vector<SqlValue>& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) text += '\t';
            text += row[c].kind == SqlValue::Kind::Null ? std::string("\\N") : std::to_string(row[c].integer);
        }
        text += '\n';
    }
    return text;
}
}  // namespace

TableImport::TableImport(const std::string& table, size_t columns, std::string listName, Rows rows)
    : unit_(DMsales->DBsales),
      table_(table),
      rows_(DMsales->DBsales, table, columns),
      bulk_(rows == Rows::BulkLoaded),
      listName_(std::move(listName)) {
    DMsales->ResetQueryTrans();
    DMsales->DBsQueryTrans.Add("Delete from " + table);
    DMsales->DBsQueryTrans.ExecSQL();
    ShowProgress();
}

TableImport::~TableImport() {
    if (!committed_) Person().ShowProgress("");
}

void TableImport::LineRead() {
    if (++lines_ % kLinesPerProgress == 0) ShowProgress();
}

void TableImport::Offer(int32_t key, std::vector<SqlValue>&& row, bool fits) {
    if (keys_.contains(key)) return;
    if (fits && bulk_ && WholeNumbers(row)) {
        bulkRows_.push_back(std::move(row));
        keys_.insert(key);
    } else if (fits) {
        rows_.Add(std::move(row));
        keys_.insert(key);
    } else if (rows_.InsertAlone(row)) {
        keys_.insert(key);
    }
}

void TableImport::Commit() {
    LoadBulk();
    rows_.Flush();
    unit_.Commit();
    committed_ = true;
    Person().ShowProgress("");
}

void TableImport::ShowProgress() {
    Person().ShowProgress(listName_ + ": " + std::to_string(lines_) + " regels");
    Person().KeepPainted();
}

// "De database nam 998 van de 1000 regels voor voorraad op", with the server's first warning.
std::string TableImport::NotAllTakenText(Connection& db, uint64_t taken) const {
    std::string text = "De database nam " + std::to_string(taken) + " van de " + std::to_string(bulkRows_.size()) +
                       " regels voor " + table_ + " op";
    const RowData warnings = db.Query("show warnings limit 1");
    if (warnings.RowCount() > 0 && warnings.fields.size() >= 3) text += ": " + std::string(warnings.Text(0, 2));
    return text;
}

// Every row is one the table takes (whole numbers that fit, keys not repeated), so the bulk
// load leaves the table as the inserts would. A server that does not allow bulk loads from
// the client gets the inserts; any other failure reaches the caller.
void TableImport::LoadBulk() {
    if (bulkRows_.empty()) return;
    Connection& db = DMsales->DBsales;
    uint64_t taken = 0;
    try {
        taken = db.LoadRows(table_, BulkText(bulkRows_));
    } catch (const DatabaseError&) {
        const unsigned error = db.LastErrorNumber();
        if (error != ER_NOT_ALLOWED_COMMAND && error != ER_LOAD_INFILE_CAPABILITY_DISABLED) throw;
        for (std::vector<SqlValue>& row : bulkRows_) rows_.Add(std::move(row));
        bulkRows_.clear();
        return;
    }
    // A bulk load passes over a row the table cannot take: that is no import.
    if (taken != bulkRows_.size()) throw DatabaseError(NotAllTakenText(db, taken));
    bulkRows_.clear();
}
