/*
 * Reads the fields of one JSON object into variables that already hold their defaults. The typed
 * readers go through Field, which notes the key as read. An absent key leaves the variable alone,
 * and so does a value of the wrong type or out of range, which also records an error. Bad fields
 * don't throw, so a caller reads all its fields first, then calls RejectUnknownKeys, then looks at
 * the error.
 */
#include "engine/audio/AudioJsonReader.h"

#include <spdlog/fmt/fmt.h>

namespace pombel {

AudioJsonReader::AudioJsonReader(const nlohmann::json& object) : object(object) {
    if (!object.is_object()) Fail("is not a JSON object");
}

const nlohmann::json* AudioJsonReader::Field(std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end()) return nullptr;
    read.emplace(key);
    return &*it;
}

// Doesn't note the key as read, so a key that is only tested here still counts as unknown.
bool AudioJsonReader::Has(std::string_view key) const {
    return object.is_object() && object.contains(key);
}

void AudioJsonReader::Float(std::string_view key, float& value, float min, float max) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    if (!field->is_number()) {
        Fail(fmt::format("\"{}\" must be a number", key));
        return;
    }
    const double number = field->get<double>();
    if (number < min || number > max) {
        Fail(fmt::format("\"{}\" is {} but must be from {} to {}", key, number, min, max));
        return;
    }
    value = static_cast<float>(number);
}

void AudioJsonReader::Int(std::string_view key, int& value, int min, int max) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    // 3.0 is refused as well, because the JSON library stores it as floating point.
    if (!field->is_number_integer()) {
        Fail(fmt::format("\"{}\" must be a whole number", key));
        return;
    }
    // Taken as 64 bits so that a value such as 3000000000 is compared with the range before it is
    // narrowed to int.
    const int64_t number = field->get<int64_t>();
    if (number < min || number > max) {
        Fail(fmt::format("\"{}\" is {} but must be from {} to {}", key, number, min, max));
        return;
    }
    value = static_cast<int>(number);
}

void AudioJsonReader::Bool(std::string_view key, bool& value) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    if (!field->is_boolean()) {
        Fail(fmt::format("\"{}\" must be true or false", key));
        return;
    }
    value = field->get<bool>();
}

void AudioJsonReader::String(std::string_view key, std::string& value) {
    const nlohmann::json* field = Field(key);
    if (!field) return;
    if (!field->is_string()) {
        Fail(fmt::format("\"{}\" must be a text", key));
        return;
    }
    value = field->get<std::string>();
}

void AudioJsonReader::RejectUnknownKeys() {
    if (!object.is_object()) return;
    for (const auto& [key, unused] : object.items()) {
        if (!read.contains(key)) {
            Fail(fmt::format("unknown field \"{}\"", key));
            return;
        }
    }
}

// The first message wins, so later failures can't hide the original cause. An empty message
// records nothing.
void AudioJsonReader::Fail(std::string message) {
    if (error.empty()) error = std::move(message);
}

} // namespace pombel
