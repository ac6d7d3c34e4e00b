/*
 * Adds its own sink to the shared logger on construction and takes it out on destruction; the
 * queries read what that sink stored. Lines below the logger's level never arrive, so debug
 * entries appear only while the log is verbose.
 */
#include "engine/core/LogCapture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace pombel {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<LogEntry> entries;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Levels are folded into four: trace counts as Debug and critical as Error.
        LogLevel level = LogLevel::Info;
        if (msg.level <= spdlog::level::debug) level = LogLevel::Debug;
        if (msg.level == spdlog::level::warn) level = LogLevel::Warning;
        if (msg.level >= spdlog::level::err) level = LogLevel::Error;
        // Copied because the payload is only a view, valid during this call.
        entries.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink(std::make_shared<Sink>()) {
    Log::Logger().sinks().push_back(sink);
}

LogCapture::~LogCapture() {
    auto& sinks = Log::Logger().sinks();
    // Found by pointer, so nested captures may end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

const std::vector<LogEntry>& LogCapture::Entries() const {
    // A live reference: later log lines and Clear change what it shows.
    return sink->entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(sink->entries.begin(), sink->entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view part) const {
    return std::any_of(sink->entries.begin(), sink->entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(part) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(sink->entries.begin(), sink->entries.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    sink->entries.clear();
}

} // namespace pombel
