#pragma once

#include <memory>

namespace pombel {

class Mesh;
struct ArenaGroundDef;

// The arena's ground as one mesh, its top at y = 0 (where blob shadows lie)
// out to the ground's radius, in the ground's style.
std::shared_ptr<Mesh> ArenaGroundMesh(const ArenaGroundDef& def);

} // namespace pombel
