/*
 * Gathers the enabled size fitters and layout groups of an active subtree and runs them from the
 * deepest object up, so a parent measures and places children whose own pass is done. ForceRebuild
 * collects the list and hands it to Run, which orders it by depth and calls Fit or Arrange.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace pombel {

namespace {

// Counts the ancestors up to the topmost Transform, which has depth 0, so entries from different
// subtrees can be compared.
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        ++depth;
    return depth;
}

void Collect(const SceneObject& object, std::vector<UiBehaviour*>& out) {
    // An inactive object drops its whole subtree. Ancestors are not looked at here, so
    // ForceRebuild tests them first.
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (!ui || !ui->Enabled() || ui->IsDestroying()) continue;
        const UiBehaviourKind kind = ui->UiKind();
        if (kind == UiBehaviourKind::Fitter || kind == UiBehaviourKind::LayoutGroup) {
            out.push_back(ui);
        }
    }
    for (const Transform* child : object.GetTransform().Children())
        Collect(child->Object(), out);
}

} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
    if (!rect.Object().ActiveInHierarchy()) return;
    std::vector<UiBehaviour*> controllers;
    Collect(rect.Object(), controllers);
    Run(std::move(controllers));
}

void LayoutRebuilder::Run(std::vector<UiBehaviour*> controllers) {
    struct Entry {
        UiBehaviour* controller;
        int depth;
    };
    std::vector<Entry> entries;
    entries.reserve(controllers.size());
    for (UiBehaviour* c : controllers)
        entries.push_back({c, Depth(c->GetTransform())});
    // Deepest first; on one object the fitter sizes it before its group
    // places the children in the new size.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        // Two fitters or two groups of equal depth compare as equal and keep the order they were
        // given in.
        return a.controller->UiKind() == UiBehaviourKind::Fitter &&
               b.controller->UiKind() != UiBehaviourKind::Fitter;
    });
    for (const Entry& e : entries) {
        // Run is public, so its list need not have passed Collect's filter.
        if (!e.controller->IsActiveAndEnabled()) continue;
        // The kinds are those of these two types alone.
        const UiBehaviourKind kind = e.controller->UiKind();
        if (kind == UiBehaviourKind::Fitter) static_cast<ContentSizeFitter*>(e.controller)->Fit();
        if (kind == UiBehaviourKind::LayoutGroup)
            static_cast<LayoutGroup*>(e.controller)->Arrange();
    }
}

} // namespace pombel
