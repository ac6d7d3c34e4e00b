#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace pombel {

// Reads back what a BakeWriter wrote. Every read is bounds-checked: once one
// runs past the end the reader has failed and every later read fails too,
// so a decoder checks Failed() once at the end.
class BakeReader {
public:
    explicit BakeReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    template <typename T>
    requires std::is_arithmetic_v<T>
    bool Get(T& value) { return GetRaw(&value, sizeof(T)); }
    // An array written by BakeWriter::PutArray, refused when longer than `maxCount`.
    template <typename T>
    requires std::is_arithmetic_v<T>
    bool GetArray(std::vector<T>& values, uint64_t maxCount) {
        uint64_t count = 0;
        if (!Get(count) || count > maxCount || count > Remaining() / sizeof(T)) return Fail();
        values.resize(static_cast<size_t>(count));
        return GetRaw(values.data(), values.size() * sizeof(T));
    }
    bool GetRaw(void* out, size_t size) {
        if (failed || size > Remaining()) return Fail();
        if (size > 0) std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }

    size_t Remaining() const { return bytes.size() - at; }
    bool AtEnd() const { return !failed && at == bytes.size(); }
    bool Failed() const { return failed; }

private:
    bool Fail() {
        failed = true;
        return false;
    }

    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool failed = false;
};

} // namespace pombel
