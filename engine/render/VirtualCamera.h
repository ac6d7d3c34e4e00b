#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class SceneObject;

// A place for the real camera to be: while its object is active, the
// camera's CameraBrain takes the live virtual camera of highest priority
// (blending there). Each frame it moves to its follow target plus
// `followOffset` (world axes) and turns to its look-at target; with no
// target it stays where it is.
class VirtualCamera : public Component {
public:
    // After the scene's movers, before the brain copies it.
    static constexpr int LateOrder = 900;

    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    glm::vec3 followOffset{0.0f, 2.0f, -4.0f};
    int priority = 10;

    int ExecutionOrder() const override { return LateOrder; }
    void LateUpdate() override;
};

} // namespace pombel
