/*
 * Checks arena names by exact, case-sensitive match and forms backdrop names: "Forest" gives
 * "Forest (Menu)".
 */
#include "scenes/arena/ArenaCatalog.h"

namespace pombel {

bool IsArenaName(std::string_view name) {
    for (const char* arena : ArenaNames) {
        if (name == arena) return true;
    }
    return false;
}

std::string BackdropSceneName(std::string_view arena) {
    return std::string(arena) + BackdropSuffix;
}

} // namespace pombel
