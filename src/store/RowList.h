// A list ("cds…"): a read-only, fully fetched snapshot of its query's rows with a cursor.
// The snapshot does not change until the list is closed and opened again. Handlers for
// before/after open and before/after a cursor move carry the master-detail cascades.
//
// Reading a field of an empty list gives null (empty text, 0); reading a closed list
// throws DatabaseError.
#pragma once

#include "base/Clock.h"
#include "store/MasterRow.h"
#include "store/NamedQuery.h"
#include "store/RowData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RowList : public MasterRow {
public:
    RowList(std::string name, NamedQuery& query);
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    const std::string& Name() const { return name_; }
    NamedQuery& Query() { return query_; }

    // Cascade handlers; set once by the data module.
    std::function<void()> BeforeOpen, AfterOpen, BeforeMove, AfterMove;

    // Opening runs BeforeOpen, takes the query's rows, runs AfterOpen and, when there are
    // rows, AfterMove. Opening an open list or closing a closed one does nothing.
    void Open();
    void Close();
    bool Active() const { return active_; }

    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const { return active_ ? static_cast<int>(data_.RowCount()) : 0; }
    // REQUIRES: Active(). Moves run BeforeMove, then AfterMove, also at the end.
    void First();
    void Next();
    // Puts the cursor on row index (from 0), as a touch in a grid does.
    void MoveTo(int index);
    bool Eof() const { return eof_; }
    int RecNo() const { return cursor_; }
    // Finds the first row whose field equals the value exactly. BeforeMove runs first;
    // AfterMove only when a row was found; the cursor stays put otherwise.
    bool Locate(const std::string& field, const std::string& value);

    // Fields of the current row.
    bool IsNull(const std::string& field) const;
    std::string AsString(const std::string& field) const;
    int AsInteger(const std::string& field) const;
    std::optional<LocalTime> AsDateTime(const std::string& field) const;
    // The value as a bound parameter: a number for number fields, else text; null for none.
    SqlValue AsValue(const std::string& field) const;
    std::optional<SqlValue> CurrentValue(const std::string& field) const override;

    // For grids: the snapshot itself.
    const RowData& Data() const { return data_; }

    // Changing the snapshot in place, for a screen that knows what its own statements did to
    // the rows and need not read a large list again: the caller makes the rows what a
    // reopening would read, then calls ChangedInPlace(). REQUIRES: Active().
    RowData& Rows();
    // After changes through Rows(): the list is as if opened again (cursor on the first
    // row, observers told, the open and move handlers run), without reading its query.
    void ChangedInPlace();

    // Observers (grid models) hear when the snapshot or the cursor changed.
    enum class Change { Reset, Cursor };
    int Subscribe(std::function<void(Change)> observer);
    void Unsubscribe(int id);

private:
    void Run(const std::function<void()>& handler) {
        if (handler) handler();
    }
    void Notify(Change change);
    void Opened();
    int Column(const std::string& field) const;
    bool HasCurrentRow() const;
    void RequireActive() const;

    std::string name_;
    NamedQuery& query_;
    RowData data_;
    bool active_ = false;
    int cursor_ = 0;
    bool eof_ = true;
    std::vector<std::pair<int, std::function<void(Change)>>> observers_;
    int nextObserverId_ = 1;
};
