#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class RectTransform;

// The control hint: a hand circling on the overlay, clockwise on screen,
// starting at the left of the circle.
class Tutorial : public Component {
public:
    Ref<RectTransform> handRectTransform;
    float speed = 3.0f; // radians per second; scene data
    float time = 0.0f;  // current angle, radians

    void Awake() override { time = 0.0f; }
    void Update() override;

    static constexpr float Radius = 124.0f; // canvas units
};

} // namespace pombel
