#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pombel {

// Moves a store file that cannot be used out of the way, next to itself, so a
// fresh store can start while the player's bytes stay on disk. The file goes
// to "<name>.corrupt-<N>" with the first N (from 1) that is free for the file
// and all of its companions; an earlier moved-aside file is never replaced.
class StoreQuarantine {
public:
    // SQLite's side files ("-wal", "-shm", "-journal"). They move with the
    // file: left behind, a write-ahead log or hot journal would be replayed
    // into the fresh store and damage it.
    static constexpr const char* CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

    // The name the file would be moved to now; empty when no N is free.
    static std::filesystem::path NextFreePath(const std::filesystem::path& file);

    // Moves the file and whichever companions exist. Either everything moves
    // or nothing does (moves already made are undone). Returns where the file
    // went, or nothing with the reason in `error`.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error);

    // True when the file or any of its companions exists.
    static bool AnyExists(const std::filesystem::path& file);
};

} // namespace pombel
