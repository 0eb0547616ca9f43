// A fully fetched result: field descriptions and the rows, every cell kept as the text
// the server sent (or null), packed into one buffer so that large lists open fast.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FieldKind { Integer, Decimal, Text, DateTime };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Text;
};

class RowData {
public:
    std::vector<FieldInfo> fields;

    size_t RowCount() const { return fields.empty() ? 0 : cells_.size() / fields.size(); }
    bool IsNull(size_t row, size_t column) const { return Cell(row, column).length < 0; }
    std::string_view Text(size_t row, size_t column) const {
        const CellRef& cell = Cell(row, column);
        if (cell.length < 0) return {};
        return std::string_view(arena_).substr(cell.offset, static_cast<size_t>(cell.length));
    }
    // The whole number the cell starts with, as the C library's strtol reads it; 0 for null
    // or a text that starts with none.
    int Number(size_t row, size_t column) const;
    // Index of the field with this name, compared without regard to case; -1 when absent.
    int FieldIndex(std::string_view name) const;

    void Reserve(size_t rows, size_t bytes) {
        cells_.reserve(rows * fields.size());
        arena_.reserve(bytes);
    }
    void AppendCell(const char* data, size_t length) {
        cells_.push_back({arena_.size(), static_cast<int64_t>(length)});
        arena_.append(data, length);
    }
    void AppendNull() { cells_.push_back({arena_.size(), -1}); }

    // Changes in place, for a list that mirrors a statement instead of reading its rows
    // again. A cell is given as its text, or nullopt for null.
    void SetCell(size_t row, size_t column, std::optional<std::string_view> text);
    void EraseRow(size_t row);
    // REQUIRES: one cell per field.
    void InsertRow(size_t row, const std::vector<std::optional<std::string_view>>& cells);

private:
    struct CellRef {
        size_t offset;
        int64_t length;  // -1 for null
    };
    const CellRef& Cell(size_t row, size_t column) const { return cells_[row * fields.size() + column]; }
    CellRef Stored(std::optional<std::string_view> text);

    std::vector<CellRef> cells_;
    std::string arena_;
};
