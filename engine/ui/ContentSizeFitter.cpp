/*
 * Measures an object's content and writes the padded size to its RectTransform. Fit asks
 * PreferredSize for both axes, then sets just those whose mode is PreferredSize. A fitted child's
 * current rectangle is read, not measured again, so children must be fitted before their parent.
 * Enabling registers the fitter with the world's UiSystem and disabling removes it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <type_traits>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace pombel {

namespace {

// The first enabled T not being destroyed; asked every frame, so no list is made.
template <typename T> T* EnabledComponent(const SceneObject& object) {
    // The typeid compare below matches the exact type, so an object of a class derived from T
    // would be missed; final rules such classes out.
    static_assert(std::is_final_v<T>, "the exact type compare stands for a cast");
    for (const auto& c : object.Components()) {
        Component& component = *c;
        if (component.IsDestroying() || !component.Enabled()) continue;
        if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
    }
    return nullptr;
}

} // namespace

glm::vec2 ContentSizeFitter::PreferredSize() const {
    glm::vec2 content(0.0f);
    if (const Text* text = EnabledComponent<Text>(Object())) {
        content = text->PreferredSize();
    } else if (const LayoutGroup* group = EnabledComponent<LayoutGroup>(Object())) {
        content = group->PreferredSize();
    } else {
        for (const Transform* child : GetTransform().Children()) {
            const SceneObject& o = child->Object();
            if (!o.ActiveSelf()) continue;
            glm::vec2 size(0.0f);
            // Tested before the text, because the rectangle includes the child's own padding on
            // the axes it fits.
            if (EnabledComponent<ContentSizeFitter>(o)) {
                if (const RectTransform* rect = o.GetComponent<RectTransform>())
                    size = rect->Size();
            } else if (const Text* text = EnabledComponent<Text>(o)) {
                size = text->PreferredSize();
            } else if (const LayoutGroup* group = EnabledComponent<LayoutGroup>(o)) {
                size = group->PreferredSize();
            }
            // The maximum is taken per axis and ignores positions: children of 100 x 20 and 60 x
            // 50 give 100 x 50.
            content = glm::max(content, size);
        }
    }
    return content + glm::vec2(def.padding.Horizontal(), def.padding.Vertical());
}

void ContentSizeFitter::Fit() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    if (def.horizontal == FitMode::Unconstrained && def.vertical == FitMode::Unconstrained) return;
    const glm::vec2 size = PreferredSize();
    if (def.horizontal == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    }
    if (def.vertical == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
    }
}

void ContentSizeFitter::OnEnable() {
    UiSystem::Of(GetWorld()).RegisterLayoutController(*this);
}

void ContentSizeFitter::OnDisable() {
    // With no UiSystem in the world there is nothing to unregister from.
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->UnregisterLayoutController(*this);
}

} // namespace pombel
