/*
 * Advances a yaw angle by scaled time and overwrites the whole local rotation with it, discarding
 * other turns.
 */
#include "engine/core/Spin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pombel {

namespace {
constexpr float FullTurn = 360.0f;
}

void Spin::Update() {
    angle = std::fmod(angle + degreesPerSecond * GetTime().deltaTime, FullTurn);
    GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
}

} // namespace pombel
