/*
 * Claims a data folder for one process through flock on a file inside it, and reports who has it
 * otherwise. Acquire opens the file, tries the lock without waiting and keeps the descriptor only
 * on success. That descriptor is the whole state: -1 means nothing is held, and Release or the
 * destructor closes it.
 */
#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/fmt/fmt.h>

namespace pombel {

namespace {

constexpr mode_t LockFileMode = 0644;
constexpr size_t ProcessIdChars = 32;

std::string SystemError(int error) {
    return std::strerror(error);
}

// The holder writes its id into the file; only for the message.
std::string HolderOf(int descriptor) {
    char text[ProcessIdChars] = {};
    const ssize_t got = ::pread(descriptor, text, sizeof(text) - 1, 0);
    // A failed or empty read gives an empty id, and Acquire then words its message without a
    // number.
    std::string id(text, got > 0 ? static_cast<size_t>(got) : 0);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

} // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string& problem) {
    Release();
    const std::filesystem::path file = folder / FileName;
    bool writable = true;
    int handle = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LockFileMode);
    if (handle < 0) {
        // A read-only folder may still hold the file: a read handle locks too.
        writable = false;
        handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (handle < 0) {
        problem = fmt::format("cannot open {}: {}", file.string(), SystemError(errno));
        return Result::Unavailable;
    }
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of blocking the caller.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string holder = HolderOf(handle);
            problem = holder.empty() ? "held by another process"
                                     : fmt::format("held by process {}", holder);
            ::close(handle);
            return Result::HeldElsewhere;
        }
        problem = fmt::format("cannot lock {}: {}", file.string(), SystemError(error));
        ::close(handle);
        return Result::Unavailable;
    }
    descriptor = handle;
    if (writable) {
        const std::string id = std::to_string(::getpid()) + "\n";
        // Emptied first, since a shorter id would keep the tail of a longer one: "87\n" written
        // over "5120\n" would read "87\n0\n". A failed write changes nothing, as the lock is
        // already held.
        if (::ftruncate(descriptor, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, id.data(), id.size(), 0);
        }
    }
    return Result::Locked;
}

void DataFolderLock::Release() {
    if (descriptor < 0) return;
    ::close(descriptor); // closing drops the lock
    descriptor = -1;
}

} // namespace pombel
