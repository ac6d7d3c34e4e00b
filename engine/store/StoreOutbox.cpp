/*
 * Runs each outbox operation as one SQL statement with bound values on the caller's connection. No
 * transaction is opened or committed here, so a staged row shares the fate of the transaction
 * around it. Rows are read back per channel in id order, and the last id read can then bound the
 * delete.
 */
#include "engine/store/StoreOutbox.h"

#include <sqlite3.h>

#include "engine/store/SqlStatement.h"

namespace pombel {

bool StoreOutbox::Insert(sqlite3* db, std::string_view channel, std::string_view token,
                         std::string_view payload) {
    SqlStatement insert(db, "INSERT INTO outbox (channel, token, payload) VALUES (?1, ?2, ?3)");
    return insert.Ok() && insert.Bind(1, channel) == SQLITE_OK &&
           insert.Bind(2, token) == SQLITE_OK && insert.Bind(3, payload) == SQLITE_OK &&
           insert.Step() == SQLITE_DONE;
}

bool StoreOutbox::Pending(sqlite3* db, std::string_view channel, std::vector<OutboxRow>& rows) {
    rows.clear();
    SqlStatement select(db, "SELECT id, token, payload FROM outbox WHERE channel = ?1 ORDER BY id");
    if (!select.Ok() || select.Bind(1, channel) != SQLITE_OK) return false;
    int code = SQLITE_ROW;
    while ((code = select.Step()) == SQLITE_ROW)
        rows.push_back({select.Int(0), select.Text(1), select.Text(2)});
    // The loop also stops on an error code, so on false rows may hold only part of the channel.
    return code == SQLITE_DONE;
}

bool StoreOutbox::RemoveUpTo(sqlite3* db, std::string_view channel, int64_t lastId) {
    SqlStatement remove(db, "DELETE FROM outbox WHERE channel = ?1 AND id <= ?2");
    return remove.Ok() && remove.Bind(1, channel) == SQLITE_OK &&
           remove.Bind(2, lastId) == SQLITE_OK && remove.Step() == SQLITE_DONE;
}

} // namespace pombel
