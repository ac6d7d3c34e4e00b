#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class VirtualCamera;

// Puts its object (the real camera) where the live virtual camera is: the
// enabled one of highest priority on an active object. When the live one
// changes, the camera blends from wherever it was over `blendTime` (in-out,
// on real time, so a slowed game still cuts at the same pace). With none
// live it leaves the camera to whatever else moves it (a follow camera).
class CameraBrain : public Component {
public:
    // After the virtual cameras have moved.
    static constexpr int LateOrder = 950;

    float blendTime = 2.0f;

    int ExecutionOrder() const override { return LateOrder; }
    void LateUpdate() override;

    VirtualCamera* Live() const { return live.Get(); }
    bool IsBlending() const { return blending; }

private:
    VirtualCamera* FindLive() const;

    Ref<VirtualCamera> live;
    bool blending = false;
    float blendElapsed = 0.0f;
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace pombel
