#pragma once

#include <string_view>

namespace pombel {

// The game's version, as the build's project version gives it ("0.1.0").
std::string_view GameVersion();

} // namespace pombel
