/*
 * Sends text to one process-wide spdlog logger, built on first use with a stderr sink; OpenFile
 * adds a file sink beside it. The logger's level filters before any sink sees a line, so
 * SetVerbose affects them all, while SetConsole changes only the console sink's own level.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace pombel {

namespace {

std::shared_ptr<spdlog::logger>& Instance() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%l] %v");
        auto made = std::make_shared<spdlog::logger>("pombel", console);
        made->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; lower levels may wait in the file's buffer.
        made->flush_on(spdlog::level::warn);
        return made;
    }();
    return logger;
}

} // namespace

spdlog::logger& Log::Logger() {
    return *Instance();
}

void Log::Debug(std::string_view text) {
    // The text is an argument, not the format, so braces in it are printed as they are.
    Logger().debug("{}", text);
}
void Log::Info(std::string_view text) {
    Logger().info("{}", text);
}
void Log::Warning(std::string_view text) {
    Logger().warn("{}", text);
}
void Log::Error(std::string_view text) {
    Logger().error("{}", text);
}

bool Log::OpenFile(const std::filesystem::path& folder) {
    try {
        std::filesystem::create_directories(folder);
        // The false keeps an existing log and appends to it.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
            (folder / "pombel.log").string(), false);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        Logger().sinks().push_back(file);
        return true;
    } catch (const std::exception& e) {
        Logger().error("Cannot open the log file in {}: {}", folder.string(), e.what());
        return false;
    }
}

void Log::SetVerbose(bool verbose) {
    Logger().set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

bool Log::IsVerbose() {
    return Logger().should_log(spdlog::level::debug);
}

void Log::SetConsole(bool enabled) {
    for (auto& sink : Logger().sinks()) {
        // Muted by level rather than removed, so that it can be switched on again.
        if (std::dynamic_pointer_cast<spdlog::sinks::stderr_color_sink_mt>(sink)) {
            sink->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
        }
    }
}

} // namespace pombel
