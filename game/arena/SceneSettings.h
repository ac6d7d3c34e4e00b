#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace pombel {

// An arena scene's set-up, applied before its first frame: the scene
// becomes the active one (new objects of the round go there), fighters show
// or hide their shadows, and the main camera takes the scene's background.
class SceneSettings : public Component {
public:
    // Scene data.
    bool characterShadowsActive = true;
    CameraClearFlags cameraClearFlags = CameraClearFlags::Sky;
    glm::vec4 cameraClearColor{0.19f, 0.30f, 0.47f, 1.0f};

    void Start() override;
};

} // namespace pombel
