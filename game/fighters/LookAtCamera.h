#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class SceneObject;

// Turns a label in the world so that it reads head-on: its forward axis
// points straight away from the main camera.
class LookAtCamera : public Component {
public:
    Ref<SceneObject> camTransform; // the main camera, taken before the first frame

    void Start() override;
    void Update() override;
};

} // namespace pombel
