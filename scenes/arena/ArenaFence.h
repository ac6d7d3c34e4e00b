#pragma once

#include <string_view>

namespace pombel {

class Scene;
struct ArenaFenceDef;

// The arena's invisible fence (ArenaFenceDef) under a "Fence" object of
// `scene`: one static box per side, its inner face on the fence's circle.
// Out-of-range numbers are an error naming the arena, and the default
// fence is built instead.
void BuildArenaFence(Scene& scene, const ArenaFenceDef& def, std::string_view arena);

} // namespace pombel
