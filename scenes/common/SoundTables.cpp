/*
 * Turns a parsed JSON document into plain lists of cue and music names, logging what it cannot use
 * and carrying on with the rest. A reader over the top object hands out the lists, and a fresh
 * reader checks each cue, so one bad cue leaves its neighbours alone.
 */
#include "scenes/common/SoundTables.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace pombel {

namespace {

constexpr const char* CuesKey = "cues";
constexpr const char* LevelMusicKey = "levelMusic";
constexpr const char* MenuMusicKey = "menuMusic";
constexpr const char* AboutKey = "about"; // a note for whoever edits the file

// The list under `key`, or null (with an error when it is not a list).
const nlohmann::json* ListOf(JsonFields& fields, const char* key, std::string_view source) {
    const nlohmann::json* list = fields.Field(key);
    if (list && !list->is_array()) {
        Log::Error("{}: \"{}\" must be a list; ignored.", source, key);
        return nullptr;
    }
    return list;
}

} // namespace

SoundTables SoundTables::Read(const nlohmann::json& document, std::string_view source) {
    SoundTables tables;
    JsonFields top(document);
    if (top.Failed()) {
        Log::Error("{} {}; the game plays no sounds.", source, top.Error());
        return tables;
    }
    if (const nlohmann::json* cues = ListOf(top, CuesKey, source)) {
        for (size_t i = 0; i < cues->size(); ++i) {
            JsonFields fields((*cues)[i]);
            Cue cue;
            fields.String("name", cue.name);
            // Tested after the read's own failure, so a name of the wrong type keeps its more
            // exact message.
            if (!fields.Failed() && cue.name.empty()) fields.Fail("has no name");
            // Remembered before the volume is read: a failure from here on costs the cue its
            // volume or an extra key, not its place in the table.
            const bool named = !fields.Failed();
            fields.Float("volume", cue.volume, MinCueVolume, MaxCueVolume);
            fields.RejectUnknownKeys();
            if (!named) {
                // Entries count from 1 in the messages, so index 0 is reported as cue 1.
                Log::Error("{}: cue {}: {}; skipped.", source, i + 1, fields.Error());
                continue;
            }
            if (fields.Failed()) {
                Log::Error("{}: cue \"{}\": {}; played at volume {}.", source, cue.name,
                           fields.Error(), cue.volume);
            }
            tables.cues.push_back(std::move(cue));
        }
    }
    if (const nlohmann::json* music = ListOf(top, LevelMusicKey, source)) {
        for (size_t i = 0; i < music->size(); ++i) {
            const nlohmann::json& name = (*music)[i];
            if (!name.is_string()) {
                Log::Error("{}: \"{}\" entry {} must be a text; skipped.", source, LevelMusicKey,
                           i + 1);
                continue;
            }
            tables.levelMusic.push_back(name.get<std::string>());
        }
    }
    top.String(MenuMusicKey, tables.menuMusic);
    if (!top.Failed() && tables.menuMusic.empty())
        top.Fail(fmt::format("\"{}\" names no clip", MenuMusicKey));
    // The note's value is dropped; asking for it marks the key as known before unknown keys are
    // rejected.
    top.Field(AboutKey);
    top.RejectUnknownKeys();
    if (top.Failed()) Log::Error("{}: {}.", source, top.Error());
    return tables;
}

} // namespace pombel
