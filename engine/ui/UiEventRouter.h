#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiFrameInput.h"
#include "engine/ui/UiHitTarget.h"

namespace pombel {

// Turns each frame's pointer samples into pointer events. Every pointer id
// has its own state: what it hovers, what took its press. A click needs the
// press and the release on the same click handler by the same pointer, so
// another finger can neither complete nor spoil it.
class UiEventRouter {
public:
    using Raycaster = std::function<UiRaycastResult(glm::vec2)>;
    // Told the hit object of every press before the press is delivered.
    using PressObserver = std::function<void(SceneObject* hit)>;

    void Route(const std::vector<PointerSample>& samples, const Raycaster& raycast,
               const PressObserver& onPress);
    bool IsOverUi(int pointerId) const;

private:
    struct PointerState {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        glm::vec2 pressPosition{0.0f};
        bool held = false;
        bool overUi = false;
        Ref<SceneObject> hit;
        std::vector<Ref<SceneObject>> hoverChain; // hit object and its ancestors
        Ref<SceneObject> pressed;                 // what took the press (for the event data)
        Ref<SceneObject> upTarget;                // receives the release
        Ref<SceneObject> clickTarget;             // must match at the release for a click
        bool seen = false;
    };

    bool IsTracking(int pointerId) const;
    PointerState& StateFor(int id);
    void Apply(PointerState& state, const PointerSample& sample, const Raycaster& raycast,
               const PressObserver& onPress);
    void Hover(PointerState& state, SceneObject* hit);
    void Press(PointerState& state, SceneObject* hit, const PressObserver& onPress);
    void Release(PointerState& state, SceneObject* hit, bool cancelled);
    void End(PointerState& state);
    PointerEventData Data(const PointerState& state) const;

    std::vector<PointerState> pointers;
};

} // namespace pombel
