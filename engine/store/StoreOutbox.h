#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace pombel {

// One row waiting in the outbox: what another file (the event queue) takes
// over once the store's transaction holding it committed.
struct OutboxRow {
    int64_t id = 0;    // grows in the order rows were staged
    std::string token; // unique; the taker remembers the last one it took
    std::string payload;
};

// Takes outbox rows into its own file. Both calls run on the writer thread
// inside an open transaction on the taker's connection.
class OutboxConsumer {
public:
    virtual ~OutboxConsumer() = default;
    // The token of the last row taken over, "" for none; nothing on a read error.
    virtual std::optional<std::string> LastTaken(sqlite3* db) = 0;
    // Writes the rows, in order, and remembers rows.back().token when it is
    // not empty (a row written straight, with no outbox, has none).
    virtual bool Take(sqlite3* db, const std::vector<OutboxRow>& rows) = 0;
};

// The outbox table in the store's file. A row staged there commits in the
// same transaction as the store writes made around it, so a counter and the
// event that reports it are on disk together or not at all. After the commit
// the writer hands the rows to their consumer and then deletes them; a kill
// in between leaves rows the consumer already has, which the token of the
// last row taken tells apart at the next delivery.
class StoreOutbox {
public:
    static constexpr const char* TableName = "outbox";
    // As SQLite keeps it in sqlite_schema; the store's layout check compares
    // with this text.
    static constexpr const char* CreateSql = "CREATE TABLE outbox ("
                                             "id INTEGER PRIMARY KEY, "
                                             "channel TEXT NOT NULL, "
                                             "token TEXT NOT NULL, "
                                             "payload TEXT NOT NULL)";

    static bool Insert(sqlite3* db, std::string_view channel, std::string_view token,
                       std::string_view payload);
    // Oldest first; false on a read error.
    static bool Pending(sqlite3* db, std::string_view channel, std::vector<OutboxRow>& rows);
    static bool RemoveUpTo(sqlite3* db, std::string_view channel, int64_t lastId);
};

} // namespace pombel
