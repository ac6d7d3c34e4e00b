/*
 * Wraps one SQLite statement from prepare to finalize. A failed prepare leaves it null, so callers
 * check Ok before they use it. Then they bind values, call Step until it stops yielding rows, and
 * call Reset before binding the next round.
 */
#include "engine/store/SqlStatement.h"

#include <sqlite3.h>

namespace pombel {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement);
}

int SqlStatement::Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and an empty view may carry one.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not live until
    // Step.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqlStatement::Bind(int index, int64_t value) {
    return sqlite3_bind_int64(statement, index, value);
}

int SqlStatement::Step() {
    return sqlite3_step(statement);
}

void SqlStatement::Reset() {
    // Resetting alone keeps the old bindings, hence the second call.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

int64_t SqlStatement::Int(int column) const {
    return sqlite3_column_int64(statement, column);
}

std::string SqlStatement::Text(int column) const {
    return std::string(View(column));
}

std::string_view SqlStatement::View(int column) const {
    // The text is fetched before its length: fetching may convert the value, and the byte count
    // must be that of the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

int SqlStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement, column);
}

bool ExecuteSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace pombel
