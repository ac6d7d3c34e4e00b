#pragma once

#include <cstddef>
#include <ostream>

namespace pombel::server {

class ServerDatabase;

struct ServerReportDef {
    size_t latestFeedback = 5;  // forms shown in full at the end
    size_t messageExcerpt = 60; // characters of each message shown
};

// What `pombel-server --report` prints: launches, rounds, placements by
// place, wins, purchases by product, every event by name, and feedback
// by type with the latest forms (e-mail masked), as plain text tables.
// Times are UTC, so a report reads the same wherever it is made.
class ServerReport {
public:
    static void Write(const ServerDatabase& database, std::ostream& out,
                      const ServerReportDef& def = {});
};

} // namespace pombel::server
