/*
 * Holds the registered canvases, world texts and layout controllers and takes them through each
 * frame. Update consumes the pending input: it lays out the screen canvases, routes pointer
 * samples against the recorded hit targets, then feeds text events to the focused field.
 * EndOfFrame rebuilds the draw list if one is wanted. Hit targets hold raw object pointers, so
 * they are cleared as soon as the routing or query that needed them is done.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiLayoutPass.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/ui/WorldText.h"

namespace pombel {

namespace {

// Layout again after an atlas growth moved glyph coordinates; once is enough
// in practice, the bound only guards against a pathological font.
constexpr int MaxDrawPasses = 3;

// Drops dead references on the way, and an item already listed keeps its place. That order matters
// for canvases, where it settles ties in sortOrder.
template <typename T> void AddOnce(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <typename T> void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return !r || r.Get() == &item; });
}

} // namespace

UiSystem::UiSystem() : screenSize(CanvasDef{}.referenceResolution) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world) {
    return world.GetOrAddSystem<UiSystem>();
}

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    // Negative sizes become zero on each axis separately.
    screenSize = glm::max(pixels, glm::vec2(0.0f));
}

void UiSystem::SetFrameInput(UiFrameInput input) {
    // Replaces whatever was pending, so with two calls before an Update only the second one's
    // events are seen.
    pendingInput = std::move(input);
}

void UiSystem::Register(Canvas& canvas) {
    AddOnce(canvases, canvas);
}
void UiSystem::Unregister(Canvas& canvas) {
    RemoveFrom(canvases, canvas);
}
void UiSystem::Register(WorldText& text) {
    AddOnce(worldTexts, text);
}
void UiSystem::Unregister(WorldText& text) {
    RemoveFrom(worldTexts, text);
}
void UiSystem::RegisterLayoutController(UiBehaviour& controller) {
    AddOnce(layoutControllers, controller);
}
void UiSystem::UnregisterLayoutController(UiBehaviour& controller) {
    RemoveFrom(layoutControllers, controller);
}

std::vector<Canvas*> UiSystem::RootCanvases(bool screen) const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases) {
        Canvas* c = r.Get();
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if (c->IsScreenSpace() != screen || !c->IsRoot()) continue;
        out.push_back(c);
    }
    // Ties keep the order the canvases were enabled in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Ascending order, so a higher sortOrder is laid out later, draws on top and is found
        // first by a raycast.
        return a->Def().sortOrder < b->Def().sortOrder;
    });
    return out;
}

void UiSystem::RunLayoutControllers() {
    std::vector<UiBehaviour*> live;
    for (const Ref<UiBehaviour>& r : layoutControllers) {
        UiBehaviour* c = r.Get();
        // Only live, enabled controllers are passed on, as raw pointers gathered afresh for each
        // run.
        if (c && !c->IsDestroying() && c->IsActiveAndEnabled()) live.push_back(c);
    }
    if (!live.empty()) LayoutRebuilder::Run(std::move(live));
}

void UiSystem::LayOutScreen(bool recordHits) {
    // Controllers run before the walk so that it sees the rectangles as they left them.
    RunLayoutControllers();
    hitTargets.clear();
    // Without a writer or a hit list the pass still resolves every rectangle it visits, which is
    // all a frame without pointers needs.
    UiLayoutPass pass(nullptr, recordHits ? &hitTargets : nullptr);
    for (Canvas* canvas : RootCanvases(true))
        pass.Run(*canvas);
}

UiRaycastResult UiSystem::RaycastTargets(glm::vec2 pixels) const {
    UiRaycastResult result;
    // Draw order: the last target drawn is the topmost.
    for (auto it = hitTargets.rbegin(); it != hitTargets.rend(); ++it) {
        const UiHitTarget& target = *it;
        // A cheap rejection test in window pixels, before the matrix inverse further down.
        if (!target.bounds.Contains(pixels)) continue;
        if (target.clipped && !target.clip.Contains(pixels)) continue;
        // Callbacks earlier in this frame may have hidden or disabled it.
        if (!target.object->ActiveInHierarchy() || target.object->IsDestroying()) continue;
        if (!target.graphic->IsActiveAndEnabled() || !target.graphic->RaycastTarget()) continue;
        // The pixel bounds of a turned rectangle cover more than the rectangle. For a 100 by 100
        // square centred on the origin and turned 45 degrees they reach about 70.7 each way, so
        // (60,60) passes the first test, but its local point is about (84.9,0), beyond the edge at
        // 50.
        const glm::vec4 local = glm::inverse(target.matrix) * glm::vec4(pixels, 0.0f, 1.0f);
        if (!target.rect.Contains(glm::vec2(local))) continue;
        // The group state is resolved at this moment, since the target does not store it and an
        // earlier callback may have changed it.
        const WidgetGroupState group = WidgetGroup::Resolve(*target.object);
        if (!group.blocksRaycasts) continue; // see-through: look further down
        result.overUi = true;
        if (!group.interactable) {
            // A screen that is not taking input swallows the pointer.
            result.blocked = true;
            return result;
        }
        result.object = target.object;
        result.graphic = target.graphic;
        return result;
    }
    return result;
}

UiRaycastResult UiSystem::Raycast(glm::vec2 pixels) {
    // Does a full layout for each query, so the answer reflects the current hierarchy and not the
    // last Update.
    LayOutScreen(true);
    UiRaycastResult result = RaycastTargets(pixels);
    hitTargets.clear(); // pointers into objects are only good for now
    return result;
}

void UiSystem::SetFocus(InputField* field) {
    InputField* previous = focused.Get();
    if (previous == field) return;
    // The new focus is stored before the old field is told, so code reached from that call already
    // sees it. If that code moves the focus again, the check below keeps this field from being
    // told it is focused.
    focused = field;
    if (previous) previous->SetFocusedState(false);
    if (field && focused.Get() == field) field->SetFocusedState(true);
}

void UiSystem::Update(World& /*world*/) {
    UiFrameInput input;
    // Swapping leaves the pending lists empty, so input is handled once, and anything queued by a
    // callback during this update waits for the next.
    input.pointers.swap(pendingInput.pointers);
    input.text.swap(pendingInput.text);

    // Only a pointer sample raycasts; the layout itself runs every frame
    // all the same, since rectangles and Transforms are read between frames.
    LayOutScreen(!input.pointers.empty());
    router.Route(
        input.pointers, [this](glm::vec2 p) { return RaycastTargets(p); },
        [this](SceneObject* hit) {
            // A press outside the focused field ends its edit.
            InputField* field = focused.Get();
            if (!field) return;
            // A press that lands within the field's own hierarchy keeps the edit going; a press on
            // empty space has a null hit and ends it.
            if (hit && hit->GetTransform().IsChildOf(field->GetTransform())) return;
            SetFocus(nullptr);
        });
    hitTargets.clear();

    for (const TextInputEvent& event : input.text) {
        // Looked up again for each event because handling one may move or end the focus; once no
        // field is focused, the remaining events are dropped. Running after the pointers means
        // text goes to the field focused by this frame's presses.
        InputField* field = focused.Get();
        if (!field) break;
        field->ApplyInput(event);
    }
}

void UiSystem::BuildDrawListOnce() {
    drawList.Clear();
    drawList.screenSize = screenSize;
    {
        UiMeshWriter writer(drawList.screen);
        UiLayoutPass pass(&writer, nullptr);
        for (Canvas* canvas : RootCanvases(true))
            pass.Run(*canvas);
    }
    UiMeshWriter writer(drawList.world);
    UiLayoutPass pass(&writer, nullptr);
    for (Canvas* canvas : RootCanvases(false))
        pass.Run(*canvas);
    // World texts follow the world canvases into the same layer, in registration order.
    for (const Ref<WorldText>& r : worldTexts) {
        WorldText* text = r.Get();
        if (text && !text->IsDestroying() && text->IsActiveAndEnabled()) text->Emit(writer);
    }
}

void UiSystem::RebuildDrawList() {
    RunLayoutControllers();
    for (int pass = 0; pass < MaxDrawPasses; ++pass) {
        const uint64_t growth = FontAtlas::GrowthCount();
        BuildDrawListOnce();
        // An unchanged count means the glyph coordinates just written still match the atlas. If
        // the first pass takes the count from 4 to 5, the second starts at 5, and if it ends there
        // the loop stops with the second list.
        if (FontAtlas::GrowthCount() == growth) break;
    }
}

void UiSystem::EndOfFrame(World& /*world*/) {
    if (drawListWanted) RebuildDrawList();
}

} // namespace pombel
