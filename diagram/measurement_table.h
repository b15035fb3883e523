#pragma once
// The measurement table as the diagram fills it: the program core's table state (TTableState)
// implements it, tests use a fake. Row 0 is the header row, which the diagram never touches; column 0 is the row number.

#include <string>

namespace rvfit {

class TMeasurementTable {
public:
    virtual ~TMeasurementTable() = default;

    // Rows including the header row.
    virtual int RowCount() const = 0;
    // Empties every cell of one data row (1 .. RowCount() - 1).
    virtual void ClearRow(int row) = 0;
    // `text` is UTF-8.
    virtual void SetCell(int column, int row, const std::string& text) = 0;
    // Scrolls so that `row` is the first visible row below the header.
    virtual void SetTopRow(int row) = 0;
};

} // namespace rvfit
