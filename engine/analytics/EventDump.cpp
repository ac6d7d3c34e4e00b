/*
 * Writes the contents of an event queue out as text, one JSON object per line. The path form opens
 * a temporary queue and passes it to the queue form, which does the formatting.
 */
#include "engine/analytics/EventDump.h"

#include "engine/analytics/EventQueue.h"

namespace pombel {

std::string DumpEventsJsonLines(const std::filesystem::path& databasePath) {
    EventQueue queue;
    EventQueueDef def;
    def.path = databasePath;
    // Without this, Create would make a missing file and could move a damaged one aside.
    def.readOnly = true;
    if (!queue.Create(def)) return {};
    return DumpEventsJsonLines(queue);
}

std::string DumpEventsJsonLines(const EventQueue& queue) {
    std::string lines;
    for (const StoredEvent& event : queue.All()) {
        const nlohmann::json line = {{"name", event.name},
                                     {"parameters", event.parameters},
                                     {"service", event.service},
                                     {"state", EventStateName(event.state)},
                                     {"time", event.time}};
        lines += DumpJson(line);
        lines += '\n';
    }
    return lines;
}

} // namespace pombel
