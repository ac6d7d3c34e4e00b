/*
 * Collects rows of text and prints them as aligned columns under a line of titles. AddRow fits a
 * row to the column count and makes its cells printable; Write relies on that when it first
 * measures the columns and then pads the cells to those widths.
 */
#include "server/report/ReportTable.h"

#include <algorithm>

#include "server/input/Utf8Text.h"

namespace pombel::server {

namespace {

constexpr size_t ColumnGap = 2;

// Width on a terminal, counting code points (cells are made printable).
size_t Width(const std::string& text) {
    return Utf8Text::CountCodePoints(text).value_or(text.size());
}

} // namespace

ReportTable::ReportTable(std::vector<Column> tableColumns) : columns(std::move(tableColumns)) {}

void ReportTable::AddRow(std::vector<std::string> cells) {
    // Short rows gain empty cells and surplus cells are dropped, so Write can index a row by
    // column number.
    cells.resize(columns.size());
    // Cells hold what senders wrote (product ids, currencies): no escape
    // sequence of theirs reaches the terminal.
    for (std::string& cell : cells)
        cell = Utf8Text::Printable(cell);
    rows.push_back(std::move(cells));
}

void ReportTable::Write(std::ostream& out, int indent, const std::string& whenEmpty) const {
    // A negative indent becomes 0 first; cast to size_t it would be a huge length.
    const std::string margin(static_cast<size_t>(std::max(indent, 0)), ' ');
    if (rows.empty()) {
        out << margin << whenEmpty << "\n";
        return;
    }
    std::vector<size_t> widths;
    for (size_t c = 0; c < columns.size(); ++c) {
        size_t width = Width(columns[c].title);
        for (const auto& row : rows)
            width = std::max(width, Width(row[c]));
        widths.push_back(width);
    }
    const auto writeLine = [&](const std::vector<std::string>& cells) {
        std::string line = margin;
        for (size_t c = 0; c < columns.size(); ++c) {
            // The width is the largest of the title and the column's cells, so this subtraction
            // cannot wrap below zero. A cell "ab" in a column of width 5 gets 3 spaces.
            const std::string padding(widths[c] - Width(cells[c]), ' ');
            const bool last = c + 1 == columns.size();
            if (columns[c].align == Align::Right) {
                line += padding + cells[c];
            } else {
                // A left-aligned last column gets no padding, which avoids trailing spaces.
                line += cells[c] + (last ? "" : padding);
            }
            if (!last) line += std::string(ColumnGap, ' ');
        }
        out << line << "\n";
    };
    std::vector<std::string> titles;
    for (const auto& column : columns)
        titles.push_back(column.title);
    writeLine(titles);
    for (const auto& row : rows)
        writeLine(row);
}

} // namespace pombel::server
