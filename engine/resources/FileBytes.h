#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pombel {

// Reads a whole regular file. Never throws and never blocks on a special
// file: a missing path, a folder, a device or pipe, a file over `maxBytes` or
// a failing read gives nothing, with `error` saying why in a few words.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                  size_t maxBytes, std::string& error);

// Writes the bytes to a new temporary file beside `file`, then renames it over
// `file`: a reader sees the old bytes or the new ones, never a mix, and a
// crash leaves at most a stray temporary file. False, with `error` set and
// the temporary file removed, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         std::string& error);

} // namespace pombel
