/*
 * Folds bytes one at a time into a running 64-bit hash that each Add continues from where the last
 * one stopped, so the order and the types of the added values shape the key as much as the values
 * do.
 */
#include "engine/resources/BakeKey.h"

namespace pombel {

namespace {

constexpr uint64_t FnvOffset = 1469598103934665603ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

} // namespace

BakeKey::BakeKey(uint32_t codeVersion) : hash(FnvOffset) {
    AddNumber(codeVersion);
}

BakeKey& BakeKey::Add(std::string_view text) {
    AddNumber(static_cast<uint64_t>(text.size()));
    AddRaw(text.data(), text.size());
    return *this;
}

BakeKey& BakeKey::Add(std::span<const uint8_t> bytes) {
    AddNumber(static_cast<uint64_t>(bytes.size()));
    AddRaw(bytes.data(), bytes.size());
    return *this;
}

void BakeKey::AddRaw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= FnvPrime;
    }
}

// Starts from the same offset as a key but mixes in neither a version nor a length.
uint64_t BakeKey::HashText(std::string_view text) {
    uint64_t h = FnvOffset;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= FnvPrime;
    }
    return h;
}

} // namespace pombel
