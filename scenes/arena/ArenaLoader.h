#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "scenes/arena/ArenaDef.h"

namespace pombel {

class World;

// Reads the arenas' data files under <resources>/Arenas/<name>/.
//
// Bad data never stops a scene: a file that is missing or not a JSON object
// is one error and gives nothing; a value of the wrong type, a color that
// is not "#RRGGBB" or "#RRGGBBAA", or a prop of an unknown kind is an error
// naming the arena and the key, and that value keeps its default (that prop
// is left out); a key nobody reads is a warning, so typos show.
class ArenaLoader {
public:
    // Only the known arena names (ArenaCatalog.h) make paths: a name from
    // outside never reaches the file system.
    static std::optional<std::filesystem::path> FolderOf(World& world, std::string_view arena);

    // resources/Arenas/<arena>/arena.json; none (with the error logged) when
    // the name is unknown or the file unreadable.
    static std::optional<ArenaDef> Load(World& world, std::string_view arena);
    static ArenaDef Parse(const nlohmann::json& data, std::string_view arena);

    // The spawn positions of resources/Arenas/<arena>/spawns.json, as
    // `pombel --tool spawn-positions` writes them; empty (with the error
    // logged) when the file is missing or bad. Bad entries are skipped.
    static std::vector<glm::vec3> LoadSpawns(World& world, std::string_view arena);
    static std::vector<glm::vec3> ParseSpawns(const nlohmann::json& data, std::string_view arena);
};

} // namespace pombel
