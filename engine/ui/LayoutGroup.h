#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutPadding.h"
#include "engine/ui/UiBehaviour.h"

namespace pombel {

enum class LayoutGroupKind { Horizontal, Vertical, Grid };

struct LayoutGroupDef {
    LayoutGroupKind kind = LayoutGroupKind::Vertical;
    LayoutPadding padding{};
    glm::vec2 spacing{0.0f};
    // Grid: every cell's size. Rows and columns: a size forced on every child
    // along each axis where it is above zero; otherwise children keep theirs.
    glm::vec2 cellSize{0.0f};
    int columns = 0; // grid only; 0 fits as many as the width allows
};

// Places its active children in sibling order from the top-left corner: in a
// row, a column or a grid. Hidden children leave no gap, so re-ordering
// siblings or hiding cells re-flows the list. Runs with the fitters.
class LayoutGroup final : public UiBehaviour {
public:
    explicit LayoutGroup(const LayoutGroupDef& def = {}) : def(def) {}
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::LayoutGroup; }

    const LayoutGroupDef& Def() const { return def; }
    void SetDef(const LayoutGroupDef& value) { def = value; }

    // The size that holds every active child, padding included.
    glm::vec2 PreferredSize() const;
    void Arrange();

    void OnEnable() override;
    void OnDisable() override;

private:
    int ColumnCount(float width) const;

    LayoutGroupDef def;
};

} // namespace pombel
