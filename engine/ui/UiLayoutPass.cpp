/*
 * Walks one canvas tree depth first and turns local transforms into window-pixel or world
 * geometry. Run seeds a Scope from the root canvas. Visit copies that Scope for each object,
 * adjusts it with the object's own rectangle, matrix, group and mask, and passes it to the
 * children, so nothing set in one subtree reaches a sibling. Graphics are written and recorded in
 * the same order, which makes the last hit target the topmost one. Hit targets and mask clipping
 * are produced for screen-space canvases only.
 */
#include "engine/ui/UiLayoutPass.h"

#include <type_traits>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"

namespace pombel {

namespace {

constexpr size_t TypicalGraphicsPerObject = 4;

// Asked for every object every frame: an exact type compare is cheaper than
// a cast, and stands for one because nothing derives from RectTransform.
static_assert(std::is_final_v<RectTransform>);

// Takes the extremes of all four corners, because rotation or a negative scale can make any of
// them the lowest. With right (0,1), up (-1,0), origin (50,50) and a 100 by 20 rectangle at zero,
// the corners span x 30..50 and y 50..150, giving min (30,50) and size (20,100).
UiRect Bounds(const glm::mat4& m, const UiRect& rect) {
    // Affine: the corners are origin + x * right + y * up.
    const glm::vec2 right(m[0]);
    const glm::vec2 up(m[1]);
    const glm::vec2 lowLeft = glm::vec2(m[3]) + right * rect.min.x + up * rect.min.y;
    const glm::vec2 across = right * rect.size.x;
    const glm::vec2 along = up * rect.size.y;
    const glm::vec2 lo = glm::min(glm::min(lowLeft, lowLeft + across),
                                  glm::min(lowLeft + along, lowLeft + across + along));
    const glm::vec2 hi = glm::max(glm::max(lowLeft, lowLeft + across),
                                  glm::max(lowLeft + along, lowLeft + across + along));
    return {lo, hi - lo};
}

// parent x local, with a shortcut for the usual element that is only moved.
glm::mat4 Compose(const glm::mat4& parent, const Transform& local) {
    const glm::quat& rotation = local.LocalRotation();
    // The exact compares are deliberate: a rotation that is merely close to identity takes the
    // full product below, which is right for any input.
    const bool unturned =
        rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    if (unturned && local.LocalScale() == glm::vec3(1.0f)) {
        glm::mat4 m = parent;
        const glm::vec3& p = local.LocalPosition();
        // Multiplying by a pure translation changes only the last column, so the parent's three
        // axes are kept as they are.
        m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
        return m;
    }
    return parent * RectTransform::LocalMatrix(local);
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    // Raising hi to at least lo keeps the size from going negative when the two do not overlap: x
    // ranges 0..10 and 20..30 give lo 20 and hi 20, so width 0.
    const glm::vec2 hi = glm::max(glm::min(a.Max(), b.Max()), lo);
    return {lo, hi - lo};
}

} // namespace

void UiLayoutPass::Run(const Canvas& root) {
    if (!root.IsActiveAndEnabled()) return;
    // Visit reads this flag for hit targets and masks, so it must be set before the walk starts.
    screen = root.IsScreenSpace();
    if (writer) writer->SetFlatten(screen);
    Scope top;
    top.rect = root.RootRect();
    top.matrix = root.RootMatrix();
    Visit(root.Object(), top, true);
}

void UiLayoutPass::Visit(SceneObject& object, const Scope& parent, bool isRoot) {
    // Testing the object's own flag is enough: an inactive ancestor has already returned here
    // without visiting its children.
    if (!object.ActiveSelf() || object.IsDestroying()) return;

    // One look at the components, sorted by kind. A RectTransform added
    // first (as RectTransform::Create does) keeps the list between frames.
    const RectTransform* rect = nullptr;
    const std::vector<UiBehaviour*>* list = nullptr;
    // Declared outside the fallback branch because list may point at it for the rest of the visit.
    std::vector<UiBehaviour*> scanned;
    const auto& all = object.Components();
    if (!all.empty() && typeid(*all.front()) == typeid(RectTransform))
        rect = static_cast<const RectTransform*>(all.front().get());
    if (rect) {
        list = &rect->UiComponents();
    } else {
        for (const auto& c : all) {
            if (auto* ui = dynamic_cast<UiBehaviour*>(c.get())) scanned.push_back(ui);
        }
        list = &scanned;
    }

    bool mask = false;
    Scope scope = parent;
    // The first four graphics stay on the stack and only a fifth allocates; it is read back below
    // as moreGraphics[0].
    Graphic* graphicsBuffer[TypicalGraphicsPerObject];
    std::vector<Graphic*> moreGraphics;
    size_t graphicCount = 0;
    // This loop only gathers. Nothing is emitted until it ends, so a group listed after a graphic
    // still affects that graphic's alpha.
    for (UiBehaviour* ui : *list) {
        if (ui->IsDestroying()) continue;
        switch (ui->UiKind()) {
        case UiBehaviourKind::Rect:
            if (!rect) rect = static_cast<const RectTransform*>(ui);
            break;
        case UiBehaviourKind::Graphic:
            if (!ui->Enabled()) break;
            if (graphicCount < TypicalGraphicsPerObject) {
                graphicsBuffer[graphicCount++] = static_cast<Graphic*>(ui);
            } else {
                moreGraphics.push_back(static_cast<Graphic*>(ui));
            }
            break;
        case UiBehaviourKind::Group:
            if (ui->Enabled())
                scope.group = static_cast<const WidgetGroup*>(ui)->Apply(scope.group);
            break;
        case UiBehaviourKind::Mask:
            mask = mask || ui->Enabled();
            break;
        default:
            break;
        }
    }

    if (isRoot) {
        // The root's rectangle and matrix come from the canvas through Run, so they are stored as
        // given instead of being resolved or composed again.
        if (rect) rect->SetResolvedRect(parent.rect);
    } else {
        // An object without a RectTransform keeps its parent's rectangle, but its transform still
        // moves its children.
        if (rect) {
            rect->Resolve(parent.rect);
            scope.rect = rect->ResolvedRect();
        }
        scope.matrix = Compose(parent.matrix, object.GetTransform());
    }

    const size_t total = graphicCount + moreGraphics.size();
    if (total > 0) {
        if (writer) {
            writer->SetMatrix(scope.matrix);
            writer->SetClip(scope.clipped, {scope.clip.min.x, scope.clip.min.y, scope.clip.size.x,
                                            scope.clip.size.y});
        }
        // Shared by all graphics on the object, and skipped when no hit target can be recorded.
        const UiRect bounds = hits && screen ? Bounds(scope.matrix, scope.rect) : UiRect{};
        for (size_t i = 0; i < total; ++i) {
            Graphic* g = i < graphicCount ? graphicsBuffer[i] : moreGraphics[i - graphicCount];
            if (writer) g->Emit(*writer, scope.rect, scope.group.alpha);
            if (hits && screen && g->RaycastTarget()) {
                hits->push_back(
                    {&object, g, scope.matrix, scope.rect, bounds, scope.clipped, scope.clip});
            }
        }
    }

    // A mask clips what lies below it, not its own graphics.
    if (mask && screen) {
        const UiRect bounds = Bounds(scope.matrix, scope.rect);
        // Nested masks can only shrink the clip, so a child never shows outside an outer mask.
        scope.clip = scope.clipped ? Intersect(scope.clip, bounds) : bounds;
        scope.clipped = true;
    }
    // Children follow their parent's graphics and therefore draw over them, with later siblings
    // over earlier ones.
    for (const Transform* child : object.GetTransform().Children())
        Visit(child->Object(), scope, false);
}

} // namespace pombel
