/*
 * Adds the offset to the parent's world position each frame; a parentless object stays put.
 */
#include "game/fighters/LocalOffset.h"

#include "engine/core/Transform.h"

namespace pombel {

void LocalOffset::Update() {
    Transform& self = GetTransform();
    if (const Transform* parent = self.Parent()) self.SetPosition(parent->Position() + offset);
}

} // namespace pombel
