#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pombel {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Records every log line while alive, for tests. Captures nest; each sees the
// lines written during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const;
    bool Contains(LogLevel level, std::string_view text) const; // exact text
    bool ContainsSubstring(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink;
};

} // namespace pombel
