#include "engine/ui/UiLayoutPass.h"

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"

namespace pombel {

namespace {

constexpr size_t TypicalGraphicsPerObject = 4;

UiRect Bounds(const glm::mat4& m, const UiRect& rect) {
    const glm::vec2 lo = rect.min;
    const glm::vec2 hi = rect.Max();
    const std::array<glm::vec2, 4> corners = {
        glm::vec2(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec2(m * glm::vec4(hi.x, lo.y, 0, 1)),
        glm::vec2(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec2(m * glm::vec4(lo.x, hi.y, 0, 1))};
    glm::vec2 a = corners[0];
    glm::vec2 b = corners[0];
    for (const glm::vec2& c : corners) {
        a = glm::min(a, c);
        b = glm::max(b, c);
    }
    return {a, b - a};
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::max(glm::min(a.Max(), b.Max()), lo);
    return {lo, hi - lo};
}

} // namespace

void UiLayoutPass::Run(const Canvas& root) {
    if (!root.IsActiveAndEnabled()) return;
    screen = root.IsScreenSpace();
    if (writer) writer->SetFlatten(screen);
    Scope top;
    top.rect = root.RootRect();
    top.matrix = root.RootMatrix();
    Visit(root.Object(), top, true);
}

void UiLayoutPass::Visit(SceneObject& object, const Scope& parent, bool isRoot) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;

    // One look at the components, sorted by kind.
    const RectTransform* rect = nullptr;
    bool mask = false;
    Scope scope = parent;
    Graphic* graphicsBuffer[TypicalGraphicsPerObject];
    std::vector<Graphic*> moreGraphics;
    size_t graphicCount = 0;
    for (const auto& c : object.Components()) {
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (!ui || ui->IsDestroying()) continue;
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
        if (rect) rect->SetResolvedRect(parent.rect);
    } else {
        if (rect) {
            rect->Resolve(parent.rect);
            scope.rect = rect->ResolvedRect();
        }
        scope.matrix = parent.matrix * RectTransform::LocalMatrix(object.GetTransform());
    }

    const size_t total = graphicCount + moreGraphics.size();
    if (total > 0) {
        if (writer) {
            writer->SetMatrix(scope.matrix);
            writer->SetClip(scope.clipped, {scope.clip.min.x, scope.clip.min.y, scope.clip.size.x,
                                            scope.clip.size.y});
        }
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
        scope.clip = scope.clipped ? Intersect(scope.clip, bounds) : bounds;
        scope.clipped = true;
    }
    for (const Transform* child : object.GetTransform().Children())
        Visit(child->Object(), scope, false);
}

} // namespace pombel
