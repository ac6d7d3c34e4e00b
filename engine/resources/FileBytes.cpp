/*
 * Reads whole files into memory under a size limit and replaces files through a temporary one,
 * using POSIX calls directly. Both functions hold their descriptor in a small owner that closes it
 * on early returns, and both turn errno into a short text for the caller. The reader trusts the
 * bytes it gets over the reported size, and the writer touches the target only in its last step,
 * the rename.
 */
#include "engine/resources/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pombel {

namespace {

constexpr size_t ReadChunk = 64 * 1024;
constexpr const char* TempSuffix = ".tmp-XXXXXX";

std::string Reason(int code) {
    return std::strerror(code);
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    bool Close() {
        // A second call does nothing, so the destructor can follow an explicit Close without
        // closing a number that may since belong to another file.
        if (fd < 0) return true;
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take fewer bytes than asked, so the next turn goes on from the first byte not
        // yet written.
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                  size_t maxBytes, std::string& error) {
    // Non-blocking open: a pipe with no writer must not hang the caller.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        error = errno == ENOENT ? "not found" : Reason(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = "is too large";
        return std::nullopt;
    }
    // The size is a hint only: files under /proc report 0 and still have
    // bytes. One byte more than it says shows the end in a single read.
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    while (true) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) {
                error = "is too large";
                return std::nullopt;
            }
            // At least doubles the buffer: a reported size of 0 gives 1 byte, then 65537, then
            // 131074.
            bytes.resize(bytes.size() + std::max(ReadChunk, bytes.size()));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    // The check inside the loop runs only when the buffer is full. With a limit of 100 and a
    // reported size of 0, the buffer grows to 65537, 500 bytes fit without another check, and they
    // are refused here.
    if (used > maxBytes) {
        error = "is too large";
        return std::nullopt;
    }
    bytes.resize(used);
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         std::string& error) {
    // The temporary file shares the target's folder, since rename cannot cross file systems.
    std::string temp = file.string() + TempSuffix;
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        error = Reason(errno);
        return false;
    }
    const bool written = WriteAll(fd.Get(), bytes);
    // Saved at once, because closing may overwrite errno.
    const int writeErrno = errno;
    // Closed by hand before the rename, as close can report a write error that the destructor
    // would drop.
    const bool closed = fd.Close();
    if (!written || !closed) {
        error = written ? Reason(errno) : Reason(writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = Reason(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace pombel
