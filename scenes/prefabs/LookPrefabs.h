#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace pombel {

class SceneObject;
class World;
struct ResourceRecord;

// A complete bot look: the fighter model with its shirt tinted, dressed in
// catalogue items. Authored one file a look under resources/Looks/.
struct LookDef {
    std::string name; // the file's name: "Knight"
    glm::vec4 tint{1.0f};
    std::vector<std::string> items; // item ids, at most one per item slot
};

inline constexpr const char* LooksFolder = "Looks";
inline constexpr const char* LookPrefabPrefix = "Look.";

// {"tint": "#RRGGBB", "items": ["weapon_knight_sword", ...]}, exactly those
// keys. Throws ResourceParseError naming the field at fault.
LookDef ParseLook(const ResourceRecord& record);
// Every look under <resourceDir>/Looks/, in the resource loader's order; a
// bad file is logged and left out.
std::vector<LookDef> LoadLooks(const std::filesystem::path& resourceDir);

// The template id of a look: "Look.Knight".
std::string LookPrefabId(const LookDef& look);
// The model, tinted, with Equipment on its root and the look's items worn
// (looked up in the world's catalogue when the copy is made: an unknown item
// is logged and left off, no catalogue leaves the model bare with an error).
void BuildLook(SceneObject& root, const LookDef& look);
// Registers every look of the resource folder as a template (one already
// there stays) and returns their ids, in load order.
std::vector<std::string> RegisterLookPrefabs(World& world);

} // namespace pombel
