/*
 * Returns the POMBEL_VERSION macro; a build without it stops at the #error.
 */
#include "game/menus/GameVersion.h"

#ifndef POMBEL_VERSION
#error "POMBEL_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace pombel {

std::string_view GameVersion() {
    return POMBEL_VERSION;
}

} // namespace pombel
