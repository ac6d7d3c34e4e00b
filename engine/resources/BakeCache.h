#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pombel {

// Data that is a pure function of its inputs (a font atlas, synthesized
// clips, linked GL programs), kept between runs in one folder so a start
// need not make it again. Each entry is one file "<name>.bake": a header
// (magic, file format, the baking code's version, the key of the inputs,
// payload size, payload checksum) and the payload. An entry whose header,
// size or checksum does not match is never trusted: the caller bakes again
// and writes it anew. Writes go to a temporary file renamed into place, so
// a reader never sees half an entry.
//
// A folder that cannot be written is not a failure: one info line, and the
// game bakes without keeping anything. A cache without a folder keeps
// nothing. Copies share the folder and that state; Read and Write may be
// called from any thread.
class BakeCache {
public:
    static constexpr uint32_t FormatVersion = 1;
    static constexpr const char* FileExtension = ".bake";
    static constexpr size_t HeaderBytes = 40;
    static constexpr size_t MaxPayloadBytes = size_t{512} << 20;

    struct Entry {
        std::vector<uint8_t> file; // the whole file; the payload follows the header
        std::span<const uint8_t> Payload() const {
            return std::span<const uint8_t>(file).subspan(HeaderBytes);
        }
    };

    BakeCache() = default;
    explicit BakeCache(std::filesystem::path folder);

    bool IsEnabled() const { return !folder.empty(); }
    const std::filesystem::path& Folder() const { return folder; }
    // Entry names are the cache's own: letters, digits, '-', '_' and '.'.
    std::filesystem::path EntryPath(std::string_view name) const;
    // A file name for an entry of `kind` made from `label` (a clip name, a
    // font path): the label is hashed, so outside text never becomes a path.
    static std::string EntryName(std::string_view kind, std::string_view label);

    // The entry when it exists and matches the version and key; nothing when
    // it is absent, stale or damaged (damage is logged as info).
    std::optional<Entry> Read(std::string_view name, uint32_t version, uint64_t key) const;
    // Replaces the entry. False when nothing was written (no folder, an
    // unwritable one, a bad name).
    bool Write(std::string_view name, uint32_t version, uint64_t key,
               std::span<const uint8_t> payload) const;

private:
    struct Shared;
    static bool IsValidName(std::string_view name);
    bool EnsureFolder() const;
    void GiveUpWriting(const std::string& reason) const;

    std::filesystem::path folder;
    std::shared_ptr<Shared> shared;
};

} // namespace pombel
