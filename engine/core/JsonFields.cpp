/*
 * Looks up fields by key, checks type and range, and writes to the caller's variable only when
 * both hold. Typed readers go through Field, which records the key; RejectUnknownKeys compares the
 * object's keys with that record, so it must come after the reads.
 */
#include "engine/core/JsonFields.h"

#include <cstdint>

#include <spdlog/fmt/fmt.h>

#include "engine/core/JsonText.h"

namespace pombel {

JsonFields::JsonFields(const nlohmann::json& object) : object(object) {
    if (!object.is_object()) Fail("is not a JSON object");
}

const nlohmann::json* JsonFields::Field(std::string_view key) {
    // With a non-object every reader sees an absent field, and the constructor's error stands.
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end()) return nullptr;
    read.emplace(key);
    return &*it;
}

// Does not mark the key as read: a key only tested here still counts as unknown.
bool JsonFields::Has(std::string_view key) const {
    return object.is_object() && object.contains(key);
}

std::optional<double> JsonFields::ToNumber(const nlohmann::json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(number >= min && number <= max)) return std::nullopt;
    return number;
}

std::optional<float> JsonFields::ToFloat(const nlohmann::json& value, float min, float max) {
    const auto number = ToNumber(value, min, max);
    if (!number) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<int> JsonFields::ToInt(const nlohmann::json& value, int min, int max) {
    // Large unsigned values need their own path: 18446744073709551615 read as int64_t would become
    // -1 and pass a range of -5 to 10.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // A negative bound is never cast. A min of -5 would turn into 2^64 - 5 and refuse every
        // ordinary value, so it is skipped, while a negative max refuses all unsigned values.
        if (max < 0 || number > static_cast<uint64_t>(max) ||
            (min > 0 && number < static_cast<uint64_t>(min)))
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<int64_t>();
    if (number < min || number > max) return std::nullopt;
    return static_cast<int>(number);
}

void JsonFields::Float(std::string_view key, float& value, float min, float max) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    // Tested apart from the range, so that the message can tell a wrong type from a value out of
    // bounds.
    if (!field->is_number()) {
        Fail(fmt::format("\"{}\" must be a number", key));
        return;
    }
    if (const auto number = ToFloat(*field, min, max)) {
        value = *number;
        return;
    }
    Fail(fmt::format("\"{}\" is {} but must be from {} to {}", key, JsonText::Brief(*field), min,
                     max));
}

void JsonFields::Int(std::string_view key, int& value, int min, int max) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    // Goes by how the number is stored: 3.0 is a floating-point value and is refused, although it
    // is whole.
    if (!field->is_number_integer()) {
        Fail(fmt::format("\"{}\" must be a whole number", key));
        return;
    }
    if (const auto number = ToInt(*field, min, max)) {
        value = *number;
        return;
    }
    Fail(fmt::format("\"{}\" is {} but must be from {} to {}", key, JsonText::Brief(*field), min,
                     max));
}

void JsonFields::Bool(std::string_view key, bool& value) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    if (!field->is_boolean()) {
        Fail(fmt::format("\"{}\" must be true or false", key));
        return;
    }
    value = field->get<bool>();
}

void JsonFields::String(std::string_view key, std::string& value) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    if (!field->is_string()) {
        Fail(fmt::format("\"{}\" must be a text", key));
        return;
    }
    value = field->get<std::string>();
}

void JsonFields::RejectUnknownKeys() {
    if (!object.is_object()) return;
    for (const auto& [key, unused] : object.items()) {
        if (!read.contains(key)) {
            Fail(fmt::format("unknown field \"{}\"", key));
            return;
        }
    }
}

void JsonFields::Fail(std::string message) {
    // Later problems are dropped, since they may only follow from the first.
    if (error.empty()) error = std::move(message);
}

} // namespace pombel
