// Replacing a reference table (articles, customers, van stock) by the rows of a
// downloaded file. The old rows are deleted and the new ones inserted as one unit, so
// the table is never seen half emptied and a failure leaves the old rows in place.
// Rows are offered in file order under their key: the first row of a key is kept and
// later ones are passed over, as the table's unique key would. While the rows go in,
// the person sees which list and how many lines so far. A table of whole numbers can take
// its rows through the server's bulk load, which is several times cheaper than inserts.
#pragma once

#include "store/BatchInsert.h"
#include "store/Connection.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class TableImport {
public:
    enum class Rows { Inserted, BulkLoaded };

    // Begins the unit and deletes every row of the table (through DBsQueryTrans). BulkLoaded:
    // the rows of whole numbers that fit go in with the server's bulk load at Commit (with
    // inserts when the server refuses bulk loads).
    TableImport(const std::string& table, size_t columns, std::string listName, Rows rows = Rows::Inserted);
    ~TableImport();
    TableImport(const TableImport&) = delete;
    TableImport& operator=(const TableImport&) = delete;

    // Counts one line of the file towards the progress shown.
    void LineRead();
    // Offers one row. fits: every value is known to fit its column, so the row can go
    // with others in a batch; a row that may not fit is sent alone and left out when
    // the server refuses it.
    void Offer(int32_t key, std::vector<SqlValue>&& row, bool fits);
    // Sends what is queued and makes the new rows permanent. Without it, leaving the
    // scope undoes the delete and the inserts.
    void Commit();

private:
    void ShowProgress();
    void LoadBulk();
    std::string NotAllTakenText(Connection& db, uint64_t taken) const;

    Transaction unit_;
    std::string table_;
    BatchInsert rows_;
    bool bulk_;
    std::vector<std::vector<SqlValue>> bulkRows_;
    std::string listName_;
    std::unordered_set<int32_t> keys_;
    size_t lines_ = 0;
    bool committed_ = false;
};
