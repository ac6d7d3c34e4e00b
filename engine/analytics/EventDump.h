#pragma once

#include <filesystem>
#include <string>

namespace pombel {

class EventQueue;

// Every event in the queue, queued and sent, oldest first, as JSON lines:
// {"name":...,"parameters":{...},"service":...,"state":"queued"|"sent","time":ms}
// The file form opens the queue read-only (nothing is created or changed)
// and gives "" with a logged error when there is no queue there.
std::string DumpEventsJsonLines(const std::filesystem::path& databasePath);
std::string DumpEventsJsonLines(const EventQueue& queue);

} // namespace pombel
