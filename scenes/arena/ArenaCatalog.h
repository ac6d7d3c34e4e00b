#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pombel {

// The arenas by name. An arena's play scene is named after it ("Forest", as
// the arena music is), its backdrop behind the menu "<name> (Menu)", and its
// data lives in resources/Arenas/<name>/.
namespace ArenaName {
inline constexpr const char* Forest = "Forest";
inline constexpr const char* Desert = "Desert";
inline constexpr const char* Dungeon = "Dungeon";
} // namespace ArenaName

inline constexpr std::array<const char*, 3> ArenaNames = {ArenaName::Forest, ArenaName::Desert,
                                                          ArenaName::Dungeon};

inline constexpr const char* ArenaFolder = "Arenas";
inline constexpr const char* ArenaFileName = "arena.json";
inline constexpr const char* SpawnsFileName = "spawns.json";
inline constexpr const char* BackdropSuffix = " (Menu)";

bool IsArenaName(std::string_view name);
std::string BackdropSceneName(std::string_view arena);

} // namespace pombel
