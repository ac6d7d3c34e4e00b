#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pombel {

// One prepared SQLite statement, finalised when it goes. Values reach SQL
// only through Bind.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Ok() const { return statement != nullptr; }
    // Each returns the SQLite result code.
    int Bind(int index, std::string_view text);
    int Bind(int index, int64_t value);
    int Step();
    void Reset();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    // Valid until the statement moves on.
    std::string_view View(int column) const;
    int ColumnType(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
};

// Runs SQL without results; false leaves the reason in sqlite3_errmsg.
bool ExecuteSql(sqlite3* db, const char* sql);

} // namespace pombel
