/*
 * Looks a color up by name; a missing one gives Missing, and the reported set keeps its error from
 * being logged twice.
 */
#include "scenes/arena/ArenaPalette.h"

#include "engine/core/Log.h"

namespace pombel {

glm::vec4 ArenaPalette::Get(std::string_view name) const {
    const auto found = colors.find(name);
    if (found != colors.end()) return found->second;
    if (reported.insert(std::string(name)).second)
        Log::Error("Arena {}: the palette has no color \"{}\"; that part is drawn magenta.", arena,
                   name);
    return Missing;
}

} // namespace pombel
