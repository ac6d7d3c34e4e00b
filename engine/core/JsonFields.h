#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pombel {

// Reads the optional fields of one JSON object of a data file without ever
// throwing, and remembers the first problem: a wrong type, a value outside
// its range or a key nobody asked for (usually a typo that would otherwise be
// silently ignored). Fields that are absent keep the value the caller passed
// in; so does a field that fails. The caller logs Error() once, with the file
// and the entry, and skips the entry or keeps its defaults.
class JsonFields {
public:
    explicit JsonFields(const nlohmann::json& object);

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

    // Total conversions for values found another way (list items, map
    // values): nullopt unless the value is a number within [min, max] (a
    // whole number for ToInt). Never converts a double that does not fit.
    static std::optional<double> ToNumber(const nlohmann::json& value, double min, double max);
    static std::optional<float> ToFloat(const nlohmann::json& value, float min, float max);
    static std::optional<int> ToInt(const nlohmann::json& value, int min, int max);

private:
    const nlohmann::json& object;
    std::set<std::string, std::less<>> read;
    std::string error;
};

} // namespace pombel
