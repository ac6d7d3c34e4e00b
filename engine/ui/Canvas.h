#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace pombel {

enum class CanvasRenderMode {
    ScreenSpace, // drawn over everything, in window pixels, receives pointers
    WorldSpace,  // its rectangles live in the object's world space (labels over fighters)
};

enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize, // units follow the reference resolution
};

enum class ScreenMatchMode {
    // Blend between matching the width (0) and the height (1), in log space.
    MatchWidthOrHeight,
    // The whole reference area stays visible: the smaller of the two ratios.
    Expand,
    // The reference area covers the screen: the larger of the two ratios.
    Shrink,
};

// Portrait phones: Expand keeps the 1080 x 1920 reference fully on screen.
// On phones taller than 9:16 that is "match width" (the canvas is 1080 units
// wide and taller than 1920), so layouts built for 1080 across never crop
// sideways; on wider screens (tablets, desktop windows) it becomes "match
// height" so nothing falls off the top or bottom.
struct CanvasDef {
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatch = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f; // MatchWidthOrHeight only
    float scaleFactor = 1.0f;        // ConstantPixelSize only
    int sortOrder = 0;               // screen canvases draw in ascending order
};

// The root of an interface hierarchy. A screen canvas's rectangle is the
// whole window, `ScaleFactor()` pixels per unit, pivot in the centre; a world
// canvas's rectangle is its own RectTransform (or the reference size) in the
// object's local space. A canvas below another canvas is laid out as part of
// the outer one.
class Canvas final : public UiBehaviour {
public:
    explicit Canvas(const CanvasDef& def = {}) : def(def) {}
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Canvas; }

    const CanvasDef& Def() const { return def; }
    void SetDef(const CanvasDef& value) { def = value; }
    void SetSortOrder(int value) { def.sortOrder = value; }
    bool IsScreenSpace() const { return def.renderMode == CanvasRenderMode::ScreenSpace; }

    // Window size in pixels as the interface system was told.
    glm::vec2 ScreenSize() const;
    float ScaleFactor() const;
    static float ScaleFactorFor(const CanvasDef& def, glm::vec2 screenSize);
    // Size of the root rectangle in canvas units.
    glm::vec2 Size() const;
    // The root rectangle in the canvas object's own space (relative to its
    // pivot) and the matrix from that space to the target space.
    UiRect RootRect() const;
    glm::mat4 RootMatrix() const;
    // False for a canvas nested under another canvas.
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasDef def;
};

} // namespace pombel
