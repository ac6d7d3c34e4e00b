#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace pombel {

// Appends plain values to a byte buffer in the machine's own byte order: a
// bake cache entry never leaves the machine that made it.
class BakeWriter {
public:
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Put(T value) { PutRaw(&value, sizeof(T)); }
    // A count, then the elements.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void PutArray(std::span<const T> values) {
        Put(static_cast<uint64_t>(values.size()));
        PutRaw(values.data(), values.size_bytes());
    }
    void PutRaw(const void* data, size_t size) {
        if (size == 0) return;
        const size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }
    void Reserve(size_t size) { bytes.reserve(size); }

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    std::vector<uint8_t> Take() { return std::move(bytes); }

private:
    std::vector<uint8_t> bytes;
};

} // namespace pombel
