#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutPadding.h"
#include "engine/ui/UiBehaviour.h"

namespace pombel {

enum class FitMode { Unconstrained, PreferredSize };

struct ContentSizeFitterDef {
    FitMode horizontal = FitMode::PreferredSize;
    FitMode vertical = FitMode::PreferredSize;
    LayoutPadding padding{};
};

// Sizes its rectangle to its content plus padding: the text on the same
// object, else the layout group on the same object, else the largest of its
// active children's texts, fitted rectangles and layout groups. (A name plate
// that grows with the name.) Fitting runs every frame before layout, deepest
// first, and at once through LayoutRebuilder::ForceRebuild.
class ContentSizeFitter final : public UiBehaviour {
public:
    explicit ContentSizeFitter(const ContentSizeFitterDef& def = {}) : def(def) {}
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Fitter; }

    const ContentSizeFitterDef& Def() const { return def; }
    void SetDef(const ContentSizeFitterDef& value) { def = value; }

    glm::vec2 PreferredSize() const; // content plus padding
    void Fit();

    void OnEnable() override;
    void OnDisable() override;

private:
    ContentSizeFitterDef def;
};

} // namespace pombel
