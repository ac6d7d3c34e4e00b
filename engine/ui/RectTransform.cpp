/*
 * Turns anchors, pivot, size and offset into a rectangle and keeps the object's Transform in step
 * with it. Queries such as Rect and TargetCorners climb to the root canvas, then resolve each
 * rectangle from there down, since a child's place depends on its parent's resolved size. Resolve
 * writes the pivot's place into the Transform and remembers it, so a later difference means
 * someone moved the Transform, and that move becomes the new anchored position. These results live
 * in mutable members, so const queries change state.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace pombel {

RectTransform::RectTransform(const RectTransformDef& def)
    : anchorMin(def.anchorMin), anchorMax(def.anchorMax), pivot(def.pivot),
      anchoredPosition(def.anchoredPosition), sizeDelta(def.sizeDelta) {}

RectTransform& RectTransform::Create(World& world, std::string name, Transform* parent,
                                     const RectTransformDef& def) {
    return world.CreateObject(std::move(name), parent).AddComponent<RectTransform>(def);
}

RectTransform& RectTransform::Create(World& world, std::string name, RectTransform& parent,
                                     const RectTransformDef& def) {
    return Create(world, std::move(name), &parent.GetTransform(), def);
}

bool RectTransform::MovedThroughTransform() const {
    // An offset set through the rectangle and not yet resolved beats a Transform move.
    if (anchoredSet) return false;
    const glm::vec2 local(GetTransform().LocalPosition());
    // Before the first layout, any place but the origin was put there on purpose.
    return written ? local != lastWrittenLocal : local != glm::vec2(0.0f);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    // Taking a Transform move over needs the anchor reference: resolve.
    if (MovedThroughTransform()) ResolveChain();
    return anchoredPosition;
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
    return {AnchoredPosition(), GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
}

// The Transform keeps its old place until the next Resolve; the flag makes that pass write this
// value instead of reading the Transform back.
void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    anchoredPosition = value;
    anchoredSet = true;
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& value) {
    SetAnchoredPosition(glm::vec2(value));
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    // The layout never changes z, so it is stored at once, while x and y wait for the next
    // Resolve.
    if (local.z != value.z) t.SetLocalPosition({local.x, local.y, value.z});
}

// With the parent's span s between the anchors: offsetMin = pos - pivot * size
// and size = s + sizeDelta, so each edge moves independently.
glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    // The upper-right edge stays put. With offset 0, pivot 0.5 and sizeDelta 100, moving the lower
    // edge from -50 to -30 gives sizeDelta 80 and position 10, so the upper edge is still 10 + 40
    // = 50.
    const glm::vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(AnchoredPosition() + offset * (glm::vec2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    // Mirror case, with the lower-left edge fixed: the pivot moves by its own fraction of the
    // growth.
    const glm::vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    SetAnchoredPosition(AnchoredPosition() + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Anchors together on this axis (a fitted label): the parent's span
    // takes no part, so it is not resolved.
    if (anchorMax[i] == anchorMin[i]) {
        sizeDelta[i] = size;
        return;
    }
    float parentSpan = 0.0f;
    if (const RectTransform* parent = ParentRect()) {
        parentSpan = parent->Size()[i];
    } else if (const Transform* above = GetTransform().Parent()) {
        if (const Canvas* canvas = above->Object().GetComponent<Canvas>()) {
            parentSpan = canvas->Size()[i];
        }
    }
    // Under a parent 400 wide with anchors 0.25 and 0.75, a size of 300 needs sizeDelta 300 - 200
    // = 100. The result holds for the parent's present size; if that changes later, so does this
    // rectangle.
    sizeDelta[i] = size - parentSpan * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch(const glm::vec2& insetMin, const glm::vec2& insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = -(insetMin + insetMax);
    // The offset depends on the pivot of this moment, so set the pivot first. Insets 10 and 30
    // with pivot 0.5 give sizeDelta -40 and position -10: in a parent from 0 to 200 the rectangle
    // runs from 10 to 170.
    SetAnchoredPosition(insetMin * (glm::vec2(1.0f) - pivot) - insetMax * pivot);
}

void RectTransform::SetLocalScale(const glm::vec3& value) {
    GetTransform().SetLocalScale(value);
}

glm::vec3 RectTransform::LocalScale() const {
    return GetTransform().LocalScale();
}

void RectTransform::SetLocalRotationZ(float degrees) {
    // Replaces the whole rotation, so any tilt about x or y is lost.
    GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

float RectTransform::LocalRotationZ() const {
    return GetTransform().LocalEulerAngles().z;
}

void RectTransform::Resolve(const UiRect& parent) const {
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size;
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;

    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    // Must run before the Transform and lastWrittenLocal are overwritten, or the outside move
    // would be lost.
    if (MovedThroughTransform()) anchoredPosition = glm::vec2(local) - reference;
    const glm::vec2 place = reference + anchoredPosition;
    if (place != glm::vec2(local)) t.SetLocalPosition({place, local.z});
    lastWrittenLocal = place;
    written = true;
    anchoredSet = false;
    // The pivot is the origin of this space, so children resolved against this rectangle get
    // places relative to it, as their Transforms expect.
    rect = {-pivot * size, size};
}

glm::mat4 RectTransform::LocalMatrix(const Transform& transform) {
    glm::mat4 m = glm::mat4_cast(transform.LocalRotation());
    const glm::vec3& scale = transform.LocalScale();
    // Scaling the columns of the rotation applies scale first, then rotation; the last column adds
    // the translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(transform.LocalPosition(), 1.0f);
    return m;
}

// Returns the cache itself, which a call after a component change refills, so don't keep iterators
// across such changes. The list includes this RectTransform.
const std::vector<UiBehaviour*>& RectTransform::UiComponents() const {
    const auto& all = Object().Components();
    Component* last = all.empty() ? nullptr : all.back().get();
    if (all.size() != cachedComponentCount || cachedLastComponent.Get() != last) {
        uiComponents.clear();
        for (const auto& c : all) {
            if (auto* ui = dynamic_cast<UiBehaviour*>(c.get())) uiComponents.push_back(ui);
        }
        cachedComponentCount = all.size();
        cachedLastComponent = last;
    }
    return uiComponents;
}

const Canvas* RectTransform::ResolveRects(std::vector<const SceneObject*>& chain) const {
    // Objects from the canvas (or the topmost rectangle) down to this one.
    const Canvas* canvas = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        chain.push_back(&t->Object());
        // Canvases that are not roots are passed over and treated like other objects in the chain.
        if (const Canvas* c = t->Object().GetComponent<Canvas>(); c && c->IsRoot()) {
            canvas = c;
            break;
        }
    }
    std::reverse(chain.begin(), chain.end());

    UiRect parentRect;
    size_t first = 0;
    if (canvas) {
        parentRect = canvas->RootRect();
        if (const RectTransform* root = chain.front()->GetComponent<RectTransform>()) {
            // The canvas object's own anchors and offset take no part: its rectangle is the
            // canvas's.
            root->rect = parentRect;
        }
        first = 1;
    }
    for (size_t i = first; i < chain.size(); ++i) {
        // An object without a rectangle is skipped, so its children resolve against the nearest
        // rectangle above.
        if (const RectTransform* r = chain[i]->GetComponent<RectTransform>()) {
            r->Resolve(parentRect);
            parentRect = r->rect;
        }
    }
    return canvas;
}

glm::mat4 RectTransform::ResolveChain() const {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = ResolveRects(chain);
    // Resolving has put every rectangle's pivot into its Transform first.
    glm::mat4 matrix = canvas ? canvas->RootMatrix() : glm::mat4(1.0f);
    // RootMatrix stands in for the canvas object's own Transform, so that one is skipped. Objects
    // without a rectangle still contribute theirs.
    for (size_t i = canvas ? 1 : 0; i < chain.size(); ++i)
        matrix *= LocalMatrix(chain[i]->GetTransform());
    return matrix;
}

UiRect RectTransform::Rect() const {
    // The rectangle needs no matrices: sizes are asked for often (fitters,
    // layout groups), corners seldom.
    std::vector<const SceneObject*> chain;
    ResolveRects(chain);
    return rect;
}

std::array<glm::vec3, 4> RectTransform::TargetCorners() const {
    const glm::mat4 m = ResolveChain();
    // Read rect only after ResolveChain, which has just refreshed it.
    const glm::vec2 lo = rect.min;
    const glm::vec2 hi = rect.Max();
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
}

UiRect RectTransform::ScreenRect() const {
    // An axis-aligned box around the corners: a 100 x 100 square turned by 45 degrees gives about
    // 141 x 141.
    const auto corners = TargetCorners();
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi - lo};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixels) const {
    const glm::mat4 m = ResolveChain();
    // Testing in the element's own space respects rotation and scale, where the ScreenRect bounds
    // would also accept points beside a turned element.
    const glm::vec4 local = glm::inverse(m) * glm::vec4(pixels, 0.0f, 1.0f);
    return rect.Contains(glm::vec2(local));
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        // The same root test as in ResolveRects, so both settle on the same canvas.
        if (Canvas* c = t->Object().GetComponent<Canvas>(); c && c->IsRoot()) return c;
    }
    return nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    // Looks at the direct parent alone; null when it has no rectangle.
    return parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

} // namespace pombel
