/*
 * Accumulates the heading itself each frame, so pitch and roll set elsewhere are overwritten.
 */
#include "game/fighters/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pombel {

void Rotate::Update() {
    angle += rotateSpeed * GetTime().deltaTime;
    GetTransform().SetRotation(Transform::FromEuler({0.0f, angle, 0.0f}));
}

} // namespace pombel
