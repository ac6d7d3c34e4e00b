#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace pombel {

// The key of a baked entry: a 64-bit FNV-1a hash of everything the entry is
// made from, starting with the baking code's version. Texts and byte runs go
// in with their length, so ("ab", "c") and ("a", "bc") differ.
class BakeKey {
public:
    explicit BakeKey(uint32_t codeVersion);

    BakeKey& Add(std::string_view text);
    BakeKey& Add(std::span<const uint8_t> bytes);
    template <typename T>
    requires std::is_arithmetic_v<T> BakeKey& AddNumber(T value) {
        AddRaw(&value, sizeof(T));
        return *this;
    }

    uint64_t Value() const { return hash; }

    // The hash of one text alone (entry file names, seeds).
    static uint64_t HashText(std::string_view text);

private:
    void AddRaw(const void* data, size_t size);

    uint64_t hash;
};

} // namespace pombel
