#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pombel {

class Paths;

// Where a setting's value came from.
enum class SettingSource { Default, UserFile, Environment };

struct SettingEntry {
    std::string key;
    SettingSource source = SettingSource::Default;
    std::string origin; // the file, or the environment variable
    // The value as text (JSON for file values). May be a secret such as an
    // attribution key: show it only where the player asked for it.
    std::string valueText;
};

// The game's configuration, kept out of the code. Layers, later ones win:
// 1. defaults: <resources>/config/settings.json, which lists every key;
// 2. the player's <config folder>/settings.json, if present;
// 3. environment variables POMBEL_<KEY> (key upper-cased, '.' and '-' become
//    '_'), for keys the files know.
// Files hold one JSON object; nested objects give dotted keys ("a": {"b": 1}
// is "a.b"). A file that JsonText refuses (syntax, numbers beyond a double,
// nesting past its depth limit) is reported and ignored whole.
//
// Getters are typed and strict about file values (a number where a text is
// expected is wrong); environment values are text and are parsed. A wrong or
// unparsable value logs a warning naming the key and its source (never the
// value: some settings are secrets) and the getter's fallback is used.
// Load once at start-up; afterwards reads are safe from any thread.
class Settings {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr const char* DefaultsFolder = "config";
    static constexpr const char* EnvironmentPrefix = "POMBEL_";

    // Loads from the resource and config folders of `paths`.
    void Load(const Paths& paths);
    // Loads from the given files; an empty user path skips that layer.
    void Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile);

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    bool Has(std::string_view key) const;
    // Every key with its source, sorted by key.
    std::vector<SettingEntry> Entries() const;
    std::optional<SettingSource> SourceOf(std::string_view key) const;

    // "font_path" -> "POMBEL_FONT_PATH".
    static std::string EnvironmentName(std::string_view key);
    static std::string_view SourceName(SettingSource source);

private:
    struct Value {
        nlohmann::json json; // file values
        std::string text;    // environment values
        SettingSource source = SettingSource::Default;
        std::string origin;
    };

    bool MergeFile(const std::filesystem::path& file, SettingSource source);
    void Flatten(const nlohmann::json& object, const std::string& prefix, SettingSource source,
                 const std::string& origin);
    void MergeEnvironment();
    const Value* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const Value& value, std::string_view expected) const;

    std::map<std::string, Value, std::less<>> values;
};

} // namespace pombel
