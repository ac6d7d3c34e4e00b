/*
 * Works out how big a canvas is, how many pixels one of its units takes and where its root
 * rectangle lies. Screen canvases derive all this from the window size held by UiSystem, world
 * canvases from their own RectTransform and transform. Enabling registers the canvas with
 * UiSystem, creating that system if needed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace pombel {

namespace {
constexpr float SmallestScale = 1e-4f; // keeps a zero-sized window from dividing by zero
}

glm::vec2 Canvas::ScreenSize() const {
    if (const UiSystem* ui = GetWorld().GetSystem<UiSystem>()) return ui->ScreenSize();
    // Without an interface system the reference size stands in, which gives a scale of 1 when
    // scaling with the screen.
    return def.referenceResolution;
}

float Canvas::ScaleFactorFor(const CanvasDef& def, glm::vec2 screenSize) {
    if (def.scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return std::max(def.scaleFactor, SmallestScale);
    }
    const glm::vec2 reference = glm::max(def.referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = glm::max(screenSize / reference, glm::vec2(SmallestScale));
    float scale = 1.0f;
    switch (def.screenMatch) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        const float match = std::clamp(def.matchWidthOrHeight, 0.0f, 1.0f);
        // Averaging logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5
        // at match 0.5 give 1, where a plain average gives 1.25. The ratios must be above zero
        // here, hence the lower limit above.
        scale = std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
        break;
    }
    case ScreenMatchMode::Expand:
        scale = std::min(ratio.x, ratio.y);
        break;
    case ScreenMatchMode::Shrink:
        scale = std::max(ratio.x, ratio.y);
        break;
    }
    return std::max(scale, SmallestScale);
}

float Canvas::ScaleFactor() const {
    return IsScreenSpace() ? ScaleFactorFor(def, ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::Size() const {
    // A 1440 x 3120 window with the default settings has ratios 1.333 and 1.625, so the scale is
    // 1.333 and the canvas 1080 x 2340 units.
    if (IsScreenSpace()) return ScreenSize() / ScaleFactor();
    if (const RectTransform* rect = GetComponent<RectTransform>()) return rect->SizeDelta();
    return def.referenceResolution;
}

UiRect Canvas::RootRect() const {
    const glm::vec2 size = Size();
    glm::vec2 pivot(0.5f);
    if (!IsScreenSpace()) {
        if (const RectTransform* rect = GetComponent<RectTransform>()) pivot = rect->Pivot();
    }
    return {-pivot * size, size};
}

glm::mat4 Canvas::RootMatrix() const {
    if (!IsScreenSpace()) return GetTransform().LocalToWorld();
    const float scale = ScaleFactor();
    const glm::vec2 centre = ScreenSize() * 0.5f;
    // Points are scaled first, then moved, so the canvas origin lands in the middle of the window.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f));
    return glm::scale(m, glm::vec3(scale, scale, 1.0f));
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        // A disabled outer canvas does not count, so its inner canvas acts as a root.
        if (const Canvas* outer = t->Object().GetComponent<Canvas>(); outer && outer->Enabled()) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    GetWorld().GetOrAddSystem<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    // Looks the system up without adding one: disabling must not create it.
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

} // namespace pombel
