#pragma once

#include <filesystem>
#include <string>

namespace pombel {

// Keeps one game per data folder: an exclusive lock (flock) on
// "<folder>/pombel.lock", held until Release or the object goes (the system
// drops it when the process ends, however it ends). Two copies of the game
// on one folder would both count from the same saved values and lose
// increments. Maintenance reads (dumps) take no lock.
class DataFolderLock {
public:
    static constexpr const char* FileName = "pombel.lock";

    enum class Result {
        Locked,        // this process holds the folder
        HeldElsewhere, // another process holds it
        Unavailable,   // no lock file can be made or opened (a read-only folder)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // `problem` says why when the result is not Locked; for HeldElsewhere it
    // names the holder's process id when the lock file tells it.
    Result Acquire(const std::filesystem::path& folder, std::string& problem);
    void Release();
    bool IsHeld() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

} // namespace pombel
