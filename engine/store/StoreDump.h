#pragma once

#include "engine/store/KeyValueStore.h"

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pombel {

// The store as one JSON object sorted by key, each key mapping to
// {"type": "int"|"text", "value": ...}: integers as numbers, texts as strings.
// Bytes that are not UTF-8 come out as U+FFFD instead of failing the dump.
nlohmann::json StoreToJson(const KeyValueStore& store);

// StoreToJson printed with two-space indents, for `pombel --dump-store`.
std::string DumpStoreJson(const KeyValueStore& store);

} // namespace pombel
