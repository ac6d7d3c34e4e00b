#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pombel {

// Reads the optional fields of one JSON object of an audio data file and
// remembers the first problem: a wrong type, a value out of range or a key
// nobody asked for (usually a typo that would otherwise be silently ignored).
// Fields that are absent keep the value the caller passed in.
class AudioJsonReader {
public:
    explicit AudioJsonReader(const nlohmann::json& object);

    void Float(std::string_view key, float& value, float min, float max);
    void Int(std::string_view key, int& value, int min, int max);
    void Bool(std::string_view key, bool& value);
    void String(std::string_view key, std::string& value);
    // The raw field (marked as read), or null when absent.
    const nlohmann::json* Field(std::string_view key);
    bool Has(std::string_view key) const;

    // Call after reading every field: unread keys become an error.
    void RejectUnknownKeys();
    void Fail(std::string message);
    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

private:
    const nlohmann::json& object;
    std::set<std::string, std::less<>> read;
    std::string error;
};

} // namespace pombel
