#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/ui/UiHitTarget.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

class Canvas;
class SceneObject;
class UiMeshWriter;

// One walk over a canvas hierarchy, depth first in sibling order, skipping
// inactive objects: resolves every rectangle, and either writes the graphics
// into a draw layer or records the hit targets (or both).
class UiLayoutPass {
public:
    UiLayoutPass(UiMeshWriter* writer, std::vector<UiHitTarget>* hits)
        : writer(writer), hits(hits) {}

    void Run(const Canvas& canvas);

private:
    struct Scope {
        UiRect rect;
        glm::mat4 matrix{1.0f};
        WidgetGroupState group;
        bool clipped = false;
        UiRect clip;
    };

    void Visit(SceneObject& object, const Scope& parent, bool isRoot);

    UiMeshWriter* writer;
    std::vector<UiHitTarget>* hits;
    bool screen = true;
};

} // namespace pombel
