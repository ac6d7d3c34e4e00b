/*
 * Merges settings from a defaults file, a user file and the environment into one flat map of
 * dotted keys, then answers typed lookups from it. Load clears the map and applies the layers in
 * that order, each replacing whole entries, so an entry holds only the winning value and where it
 * came from. File values stay JSON and environment values stay text, which is why the getters look
 * at the source before choosing how to read a value. A value that does not fit the requested type
 * is logged without being shown, and the caller's fallback is returned.
 */
#include "engine/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/settings/Paths.h"

namespace pombel {
namespace fs = std::filesystem;

namespace {

constexpr char KeySeparator = '.';

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The whole text must be one number in range of T: "12" parses, while "12px", " 12", "+12" and an
// empty text give nullopt.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = Lower(text);
    if (word == "true" || word == "1" || word == "yes" || word == "on") return true;
    if (word == "false" || word == "0" || word == "no" || word == "off") return false;
    return std::nullopt;
}

} // namespace

void Settings::Load(const Paths& paths) {
    Load(paths.ResourceDir() / DefaultsFolder / FileName, paths.ConfigDir() / FileName);
}

void Settings::Load(const fs::path& defaultsFile, const fs::path& userFile) {
    values.clear();
    std::error_code error;
    // Loading goes on without the defaults, but the map is then empty, so each user key is
    // reported as unknown and the environment can only override keys from the user file.
    if (!fs::exists(defaultsFile, error)) {
        Log::Error("Settings: defaults file {} not found", defaultsFile.string());
    } else {
        MergeFile(defaultsFile, SettingSource::Default);
    }
    if (!userFile.empty() && fs::exists(userFile, error)) {
        MergeFile(userFile, SettingSource::UserFile);
    }
    // Has to run last, since it only overrides keys that the files have already put in the map.
    MergeEnvironment();
}

bool Settings::MergeFile(const fs::path& file, SettingSource source) {
    // Errors give the position at most, never the text: it may hold a secret.
    const JsonParseResult parsed = JsonText::ReadFile(file);
    if (!parsed.Ok()) {
        Log::Error("Settings: {} is not valid JSON ({}); ignored", file.string(), parsed.error);
        return false;
    }
    if (!parsed.document.is_object()) {
        Log::Error("Settings: {} must hold one JSON object; ignored", file.string());
        return false;
    }
    // The prefix starts empty so that top-level names become keys without a leading dot.
    Flatten(parsed.document, {}, source, file.string());
    return true;
}

// Recurses into objects and stores everything else, arrays included, as a single value. {"a":
// {"b": 1, "c": [2, 3]}} gives a.b = 1 and a.c = [2, 3]; an empty object adds no key.
void Settings::Flatten(const nlohmann::json& object, const std::string& prefix,
                       SettingSource source, const std::string& origin) {
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + KeySeparator + name;
        if (value.is_object()) {
            Flatten(value, key, source, origin);
            continue;
        }
        // An unknown key is warned about, which helps to spot typing errors, but it is stored all
        // the same.
        if (source != SettingSource::Default && !values.contains(key)) {
            Log::Warning("Settings: {} sets '{}', which is not a known setting", origin, key);
        }
        values[key] = Value{value, {}, source, origin};
    }
}

void Settings::MergeEnvironment() {
    for (auto& [key, value] : values) {
        const std::string variable = EnvironmentName(key);
        const char* text = std::getenv(variable.c_str());
        // Only an unset variable is skipped; one set to an empty text replaces the file value with
        // that empty text.
        if (!text) continue;
        value = Value{nullptr, text, SettingSource::Environment, variable};
    }
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer stays good until the next Load clears the map.
const Settings::Value* Settings::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void Settings::WarnWrongType(std::string_view key, const Value& value,
                             std::string_view expected) const {
    const char* where = value.source == SettingSource::Environment ? "environment variable"
                        : value.source == SettingSource::UserFile  ? "user file"
                                                                   : "defaults file";
    // "The default" here is the getter's fallback argument. A bad user value does not bring back
    // the one from the defaults file, because merging has already replaced it.
    Log::Warning("Settings: '{}' from {} {} is not {}; using the default", key, where, value.origin,
                 expected);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key);
    if (!value) return std::string(fallback);
    // Environment text is returned as it is, so "42" is a valid string here, while a 42 in a file
    // is refused.
    if (value->source == SettingSource::Environment) return value->text;
    if (value->json.is_string()) return value->json.get<std::string>();
    WarnWrongType(key, *value, "a text");
    return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    if (!value) return fallback;
    if (value->source == SettingSource::Environment) {
        if (auto parsed = ParseNumber<int>(value->text)) return *parsed;
    } else if (value->json.is_number_integer()) {
        // The parser keeps non-negative integers as unsigned, and reading a huge one as int64_t
        // could wrap to a wrong value, so each form has its own range check. 3000000000 is above
        // 2147483647 and ends in the warning; 3.0 is not an integer to the parser and ends there
        // too.
        if (value->json.is_number_unsigned()) {
            const auto number = value->json.get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(number);
            }
        } else {
            const auto number = value->json.get<int64_t>();
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                return static_cast<int>(number);
            }
        }
    }
    WarnWrongType(key, *value, "a whole number in range");
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    if (!value) return fallback;
    if (value->source == SettingSource::Environment) {
        // from_chars also accepts "inf" and "nan", hence the extra check for a finite value.
        if (auto parsed = ParseNumber<float>(value->text); parsed && std::isfinite(*parsed)) {
            return *parsed;
        }
    } else if (auto number = JsonFields::ToFloat(value->json, std::numeric_limits<float>::lowest(),
                                                 std::numeric_limits<float>::max())) {
        return *number;
    }
    WarnWrongType(key, *value, "a number");
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const Value* value = Find(key);
    if (!value) return fallback;
    // The environment may say "1", "yes" or "ON", but a file has to hold a JSON true or false; a 1
    // there is refused.
    if (value->source == SettingSource::Environment) {
        if (auto parsed = ParseBool(value->text)) return *parsed;
    } else if (value->json.is_boolean()) {
        return value->json.get<bool>();
    }
    WarnWrongType(key, *value, "true or false");
    return fallback;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<SettingSource> Settings::SourceOf(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return std::nullopt;
    return value->source;
}

// The order by key comes from the map itself. File strings appear in JSON form with their quotes,
// environment values as plain text, and the replace handler keeps dump from throwing on invalid
// UTF-8.
std::vector<SettingEntry> Settings::Entries() const {
    std::vector<SettingEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back(SettingEntry{
            key, value.source, value.origin,
            value.source == SettingSource::Environment
                ? value.text
                : value.json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    return entries;
}

// Both '.' and '-' turn into '_', so "a.b-c" is read from POMBEL_A_B_C, and keys that differ only
// in these characters share one variable.
std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = EnvironmentPrefix;
    for (const char c : key) {
        if (c == '.' || c == '-') {
            name += '_';
        } else {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

std::string_view Settings::SourceName(SettingSource source) {
    switch (source) {
    case SettingSource::Default:
        return "default";
    case SettingSource::UserFile:
        return "user file";
    case SettingSource::Environment:
        return "environment";
    }
    return "unknown";
}

} // namespace pombel
