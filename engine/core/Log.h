#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace spdlog {
class logger;
}

namespace pombel {

// The engine log. Texts the game documents are passed through exactly as
// given; formatting with {} placeholders is done before they reach the sinks.
class Log {
public:
    // Debug lines (timings, cache traffic) are dropped unless SetVerbose(true).
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (IsVerbose()) Debug(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    // Adds a file sink ("pombel.log") in the given folder. Console output is
    // always on unless SetConsole(false).
    static bool OpenFile(const std::filesystem::path& folder);
    static void SetConsole(bool enabled);
    static void SetVerbose(bool verbose);
    static bool IsVerbose();

    static spdlog::logger& Logger();
};

} // namespace pombel
