/*
 * Keeps baked data on disk, one file per entry: a fixed header followed by the payload. Read()
 * returns an entry only when header, version, key, size and checksum all agree, and otherwise
 * returns nothing so the caller bakes again. Write() prepares the folder, builds the whole file in
 * memory and replaces the entry atomically. The first folder or file failure turns later writes
 * off, while reads go on.
 */
#include "engine/resources/BakeCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/BakeReader.h"
#include "engine/resources/BakeWriter.h"
#include "engine/resources/FileBytes.h"

namespace pombel {

namespace {

constexpr char Magic[8] = {'P', 'M', 'B', 'L', 'B', 'A', 'K', 'E'};
constexpr uint32_t Reserved = 0;

uint32_t Checksum(std::span<const uint8_t> bytes) {
    // zlib's crc32 takes 32-bit lengths; large payloads go in pieces.
    constexpr size_t Piece = size_t{1} << 30;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < bytes.size(); at += Piece) {
        // A payload of 2.5 GiB takes three rounds: 1, 1 and 0.5 GiB. The running crc carries over,
        // so the result equals one pass over all the bytes.
        const size_t n = std::min(Piece, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

} // namespace

// State behind a pointer, so the const methods can change it. folderMutex guards folderReady;
// writesOff is atomic because it is read without the lock.
struct BakeCache::Shared {
    std::mutex folderMutex;
    bool folderReady = false;
    std::atomic<bool> writesOff{false};
};

BakeCache::BakeCache(std::filesystem::path folder)
    : folder(std::move(folder)), shared(std::make_shared<Shared>()) {}

// With no slashes allowed and no leading dot, a name can't be ".." or a path that leads out of the
// folder.
bool BakeCache::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path BakeCache::EntryPath(std::string_view name) const {
    return folder / (std::string(name) + FileExtension);
}

std::string BakeCache::EntryName(std::string_view kind, std::string_view label) {
    // Hashing the label lets it hold characters a file name may not; the kind goes in as it is and
    // must pass IsValidName() itself.
    return fmt::format("{}-{:016x}", kind, BakeKey::HashText(label));
}

std::optional<BakeCache::Entry> BakeCache::Read(std::string_view name, uint32_t version,
                                                uint64_t key) const {
    if (!IsEnabled()) return std::nullopt;
    if (!IsValidName(name)) {
        Log::Error("Bake cache: \"{}\" is not an entry name", name);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<uint8_t>> file =
        ReadFileBytes(EntryPath(name), HeaderBytes + MaxPayloadBytes, error);
    if (!file) return std::nullopt; // not made yet, or unreadable: bake it

    BakeReader header(*file);
    char magic[sizeof(Magic)] = {};
    uint32_t format = 0, entryVersion = 0, checksum = 0, reserved = 0;
    uint64_t entryKey = 0, size = 0;
    // The fields are read in the order Write() puts them; changing one side means changing the
    // other and FormatVersion.
    header.GetRaw(magic, sizeof(magic));
    header.Get(format);
    header.Get(entryVersion);
    header.Get(entryKey);
    header.Get(size);
    header.Get(checksum);
    header.Get(reserved);
    const char* damage = nullptr;
    // This check comes first because after a short read the other fields mean nothing. Version and
    // key come before size and checksum, so a stale entry is dropped without a damage message or
    // the cost of a checksum.
    if (header.Failed() || std::memcmp(magic, Magic, sizeof(Magic)) != 0) {
        damage = "no header";
    } else if (format != FormatVersion || entryVersion != version || entryKey != key) {
        return std::nullopt; // made by other code or from other inputs: quietly replaced
    } else if (size != header.Remaining()) {
        // The header has been read to its end, so what remains is the payload; a file cut short or
        // with extra bytes fails here.
        damage = "wrong size";
    } else if (Checksum(std::span<const uint8_t>(*file).subspan(HeaderBytes)) != checksum) {
        damage = "wrong checksum";
    }
    if (damage) {
        Log::Info("Bake cache: {} is damaged ({}); baking it again", name, damage);
        return std::nullopt;
    }
    // The entry takes over the whole file buffer, header included, so the payload isn't copied.
    return Entry{std::move(*file)};
}

bool BakeCache::Write(std::string_view name, uint32_t version, uint64_t key,
                      std::span<const uint8_t> payload) const {
    if (!IsEnabled() || shared->writesOff) return false;
    if (!IsValidName(name)) {
        Log::Error("Bake cache: \"{}\" is not an entry name", name);
        return false;
    }
    // Refused without turning writes off, since smaller entries can still be kept. The same limit
    // bounds what Read() loads.
    if (payload.size() > MaxPayloadBytes) return false;
    if (!EnsureFolder()) return false;

    BakeWriter file;
    file.Reserve(HeaderBytes + payload.size());
    file.PutRaw(Magic, sizeof(Magic));
    file.Put(FormatVersion);
    file.Put(version);
    file.Put(key);
    file.Put(static_cast<uint64_t>(payload.size()));
    file.Put(Checksum(payload));
    file.Put(Reserved);
    file.PutRaw(payload.data(), payload.size());
    std::string error;
    if (!WriteFileAtomically(EntryPath(name), file.Bytes(), error)) {
        GiveUpWriting(error);
        return false;
    }
    return true;
}

bool BakeCache::EnsureFolder() const {
    // Held through the creation, so threads writing at the same time wait for one result instead
    // of each making the folder.
    std::lock_guard lock(shared->folderMutex);
    if (shared->folderReady) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Something other than a directory at this path counts as a failure even if creation reported
    // none.
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        GiveUpWriting(error.message());
        return false;
    }
    shared->folderReady = true;
    return true;
}

void BakeCache::GiveUpWriting(const std::string& reason) const {
    // exchange returns the old value, so when several threads fail together just one logs the
    // reason.
    if (shared->writesOff.exchange(true)) return;
    Log::Info("Bake cache: cannot write to {} ({}); going on without keeping baked data",
              folder.string(), reason);
}

} // namespace pombel
