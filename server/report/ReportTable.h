#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pombel::server {

// A text table with a header row: columns as wide as their widest cell,
// numbers (columns marked right-aligned) lined up on the right. Cells are
// shown as Utf8Text::Printable makes them.
class ReportTable {
public:
    enum class Align { Left, Right };
    struct Column {
        std::string title;
        Align align = Align::Left;
    };

    explicit ReportTable(std::vector<Column> columns);
    void AddRow(std::vector<std::string> cells);
    bool Empty() const { return rows.empty(); }
    // Each line indented by `indent` spaces; a table without rows prints
    // `whenEmpty` instead.
    void Write(std::ostream& out, int indent, const std::string& whenEmpty) const;

private:
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
};

} // namespace pombel::server
