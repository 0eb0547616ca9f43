// A named query: its SQL as numbered lines (from 0) that callers replace one by one,
// its ":name" parameters, and the result it fetched for its row list. Parameters take
// their values from the master list's current row (a field of the same name) or from
// SetParam. The text sent to the server is the lines joined with line breaks.
#pragma once

#include "store/Connection.h"
#include "store/MasterRow.h"
#include "store/RowData.h"
#include "store/SqlValue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class NamedQuery {
public:
    NamedQuery(Connection& connection, std::string name, std::vector<std::string> lines);
    NamedQuery(const NamedQuery&) = delete;
    NamedQuery& operator=(const NamedQuery&) = delete;

    const std::string& Name() const { return name_; }

    // Line n of the text; replacing a line past the end adds empty lines up to it.
    std::string Line(size_t n) const;
    void SetLine(size_t n, const std::string& text);
    void Add(const std::string& text);
    void Clear();
    size_t LineCount() const { return lines_.size(); }
    // The whole text, each line followed by CR LF (as messages and the day log show it).
    std::string Text() const;

    // Parameters: from the master's current row, or set here (the latter wins).
    void SetMaster(const MasterRow* master) { master_ = master; }
    void SetParam(const std::string& name, SqlValue value);
    void ClearParams() { params_.clear(); }

    // Runs the select; its rows wait for the row list to take them.
    void Open();
    void Close();
    bool Active() const { return active_; }
    // The fetched rows, handed over once; runs the select again if they were taken already.
    RowData TakeResult();

    // Runs the text as a statement that returns no rows.
    uint64_t ExecSQL();

private:
    std::string SqlText() const;
    std::vector<SqlValue> ParameterValues() const;

    Connection& connection_;
    std::string name_;
    std::vector<std::string> lines_;
    const MasterRow* master_ = nullptr;
    std::map<std::string, SqlValue> params_;
    bool active_ = false;
    std::optional<RowData> pending_;
};
