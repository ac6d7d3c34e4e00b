/*
 * Works out where a group's active rectangle children go and how much room they need.
 * PreferredSize and Arrange both start from ActiveChildren and share ColumnCount and ChildSize, so
 * measuring and placing follow the same rules. Arrange hands each slot to Place, which writes
 * anchors, size and anchored position; the child's Transform follows at its next resolve. Enabling
 * registers the group with the world's UiSystem, and disabling removes it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace pombel {

namespace {

// Sibling order is kept and becomes the placement order. A child without a RectTransform takes no
// slot.
std::vector<RectTransform*> ActiveChildren(const Transform& parent) {
    std::vector<RectTransform*> out;
    for (const Transform* child : parent.Children()) {
        if (!child->Object().ActiveSelf()) continue;
        if (RectTransform* rect = child->Object().GetComponent<RectTransform>()) {
            out.push_back(rect);
        }
    }
    return out;
}

// Each axis is forced separately: (0, 40) on a child of 120 by 30 gives 120 by 40.
glm::vec2 ChildSize(const RectTransform& child, const glm::vec2& forced) {
    glm::vec2 size = child.Size();
    if (forced.x > 0.0f) size.x = forced.x;
    if (forced.y > 0.0f) size.y = forced.y;
    return size;
}

// Puts the child's top-left corner `fromTopLeft` (x right, y down) from the
// parent's top-left corner.
void Place(RectTransform& child, const glm::vec2& fromTopLeft, const glm::vec2& size) {
    // With y pointing up, (0, 1) is the top-left corner. Putting both anchors there makes their
    // span zero, so the size delta is the full size.
    const glm::vec2 topLeft(0.0f, 1.0f);
    child.SetAnchors(topLeft, topLeft);
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.Pivot();
    // Converts a corner into a pivot offset and flips y. For a 100 by 40 child with a centred
    // pivot at (10, 20), x is 10 + 50 = 60 and y is -(20 + 20) = -40.
    child.SetAnchoredPosition(
        {fromTopLeft.x + pivot.x * size.x, -(fromTopLeft.y + (1.0f - pivot.y) * size.y)});
}

} // namespace

int LayoutGroup::ColumnCount(float width) const {
    if (def.columns > 0) return def.columns;
    const float stride = def.cellSize.x + def.spacing.x;
    if (stride <= 0.0f) return 1;
    // A row of n cells has n - 1 gaps, so one spacing is added back. Width 320, padding 10 on both
    // sides, cells of 90 and spacing 10 give 310 / 100, so 3 columns. The minimum of 1 keeps the
    // callers' division by the count valid.
    const float room = width - def.padding.Horizontal() + def.spacing.x;
    return std::max(1, static_cast<int>(std::floor(room / stride)));
}

glm::vec2 LayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = ActiveChildren(GetTransform());
    const glm::vec2 padding(def.padding.Horizontal(), def.padding.Vertical());
    // Leaving here also keeps the unsigned size() - 1 below from wrapping around.
    if (children.empty()) return padding;
    const auto gaps = static_cast<float>(children.size() - 1);
    if (def.kind == LayoutGroupKind::Grid) {
        const RectTransform* own = GetComponent<RectTransform>();
        const int columns = ColumnCount(own ? own->Size().x : 0.0f);
        const int count = static_cast<int>(children.size());
        // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const int used = std::min(columns, count);
        return padding + glm::vec2(static_cast<float>(used) * def.cellSize.x +
                                       static_cast<float>(used - 1) * def.spacing.x,
                                   static_cast<float>(rows) * def.cellSize.y +
                                       static_cast<float>(rows - 1) * def.spacing.y);
    }
    glm::vec2 total(0.0f);
    for (const RectTransform* child : children) {
        const glm::vec2 size = ChildSize(*child, def.cellSize);
        if (def.kind == LayoutGroupKind::Horizontal) {
            total.x += size.x;
            total.y = std::max(total.y, size.y);
        } else {
            total.x = std::max(total.x, size.x);
            total.y += size.y;
        }
    }
    if (def.kind == LayoutGroupKind::Horizontal) total.x += gaps * def.spacing.x;
    if (def.kind == LayoutGroupKind::Vertical) total.y += gaps * def.spacing.y;
    return padding + total;
}

void LayoutGroup::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = ActiveChildren(GetTransform());
    glm::vec2 cursor(def.padding.left, def.padding.top);
    if (def.kind == LayoutGroupKind::Grid) {
        const int columns = ColumnCount(own->Size().x);
        for (size_t i = 0; i < children.size(); ++i) {
            // Fills row by row: with 3 columns, index 5 lands in column 2 of row 1.
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            const glm::vec2 at =
                cursor + glm::vec2(static_cast<float>(column) * (def.cellSize.x + def.spacing.x),
                                   static_cast<float>(row) * (def.cellSize.y + def.spacing.y));
            // A grid uses cellSize as it is, so a zero axis gives a zero-sized child, unlike in a
            // row or column.
            Place(*children[i], at, def.cellSize);
        }
        return;
    }
    for (RectTransform* child : children) {
        const glm::vec2 size = ChildSize(*child, def.cellSize);
        Place(*child, cursor, size);
        if (def.kind == LayoutGroupKind::Horizontal) {
            cursor.x += size.x + def.spacing.x;
        } else {
            cursor.y += size.y + def.spacing.y;
        }
    }
}

void LayoutGroup::OnEnable() {
    GetWorld().GetOrAddSystem<UiSystem>().RegisterLayoutController(*this);
}

void LayoutGroup::OnDisable() {
    // Looks the system up without creating it, so disabling does nothing when the world has none.
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->UnregisterLayoutController(*this);
}

} // namespace pombel
