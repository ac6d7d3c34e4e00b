#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace pombel {

class Canvas;
class World;

enum class RectAxis { Horizontal, Vertical };

struct RectTransformDef {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

// The rectangle of an interface element inside its parent's rectangle, in
// canvas units. Anchors are fractions of the parent's rectangle; the pivot is
// a fraction of this rectangle; the anchored position is the pivot's offset
// from the anchor reference point; sizeDelta is the size beyond the anchors'
// span. Scale and rotation are the object's Transform (local scale, z angle);
// the layout writes the pivot's place into the Transform's local x and y, and
// a change made through the Transform (a position shake) is taken over as the
// new anchored position.
class RectTransform final : public UiBehaviour {
public:
    explicit RectTransform(const RectTransformDef& def = {});
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Rect; }

    // A new object holding a RectTransform.
    static RectTransform& Create(World& world, std::string name, Transform* parent,
                                 const RectTransformDef& def = {});
    static RectTransform& Create(World& world, std::string name, RectTransform& parent,
                                 const RectTransformDef& def = {});

    const glm::vec2& AnchorMin() const { return anchorMin; }
    const glm::vec2& AnchorMax() const { return anchorMax; }
    const glm::vec2& Pivot() const { return pivot; }
    glm::vec2 AnchoredPosition() const;
    glm::vec3 AnchoredPosition3D() const;
    const glm::vec2& SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& value) { anchorMin = value; }
    void SetAnchorMax(const glm::vec2& value) { anchorMax = value; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& value) { pivot = value; }
    void SetAnchoredPosition(const glm::vec2& value);
    void SetAnchoredPosition3D(const glm::vec3& value);
    void SetSizeDelta(const glm::vec2& value) { sizeDelta = value; }
    // Edges relative to the anchors (lower-left and upper-right).
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);
    // Makes the rectangle `size` long on one axis, whatever the anchors span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Fills the parent, inset by the given edges.
    void Stretch(const glm::vec2& insetMin = glm::vec2(0.0f),
                 const glm::vec2& insetMax = glm::vec2(0.0f));

    void SetLocalScale(const glm::vec3& value);
    glm::vec3 LocalScale() const;
    void SetLocalRotationZ(float degrees);
    float LocalRotationZ() const;

    // Results of the layout, worked out on demand from the canvas down.
    // Rect(): in this element's own space, relative to its pivot.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().size; }
    // Corners in the canvas's target space (window pixels for a screen canvas,
    // world units for a world canvas): lower-left, lower-right, upper-right,
    // upper-left.
    std::array<glm::vec3, 4> TargetCorners() const;
    // Window-pixel bounds of the corners (origin at the bottom-left).
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 pixels) const;
    // The nearest root canvas above (or on) this object, if any.
    Canvas* GetCanvas() const;
    RectTransform* ParentRect() const;

    // Used by the layout pass: places this rectangle in `parent` (given in
    // the parent's own space) and returns its local matrix.
    void Resolve(const UiRect& parent) const;
    const UiRect& ResolvedRect() const { return rect; }
    void SetResolvedRect(const UiRect& value) const { rect = value; }
    static glm::mat4 LocalMatrix(const Transform& transform);
    // Resolves the chain from the canvas down, then returns local to target
    // space.
    glm::mat4 ResolveChain() const;
    // The interface components on this object, in order; kept between
    // frames and rebuilt whenever components were added or removed.
    const std::vector<UiBehaviour*>& UiComponents() const;

private:
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    mutable glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
    mutable UiRect rect;
    bool MovedThroughTransform() const;
    // Resolves every rectangle from the root canvas (or the topmost
    // rectangle) down to this one; `chain` gets those objects, top first.
    // Returns the root canvas, if any.
    const Canvas* ResolveRects(std::vector<const SceneObject*>& chain) const;

    // The component list cache is good while the object holds as many
    // components as then and the same one last (a removal frees the last
    // or shifts it; an addition replaces it).
    mutable std::vector<UiBehaviour*> uiComponents;
    mutable size_t cachedComponentCount = 0;
    mutable Ref<Component> cachedLastComponent;

    mutable glm::vec2 lastWrittenLocal{0.0f}; // the Transform's x, y as the layout left them
    mutable bool written = false;
    mutable bool anchoredSet = false; // set through the rectangle since: wins over the Transform
};

} // namespace pombel
