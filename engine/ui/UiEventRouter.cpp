/*
 * Compares each pointer's sample with the state kept for its id and calls handlers on the objects
 * concerned. Route applies the samples in order: each one is raycast, then updates hover, then may
 * press, then may release. Pointers absent from the samples are ended afterwards, with exits and a
 * cancelled press. Handlers are looked up from the hit object towards the root, so a parent can
 * answer for its children. Objects are remembered through Ref between steps, because handlers may
 * destroy them.
 */
#include "engine/ui/UiEventRouter.h"

#include <algorithm>

#include "engine/ui/PointerHandlers.h"

namespace pombel {

namespace {

template <typename Handler> bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<Handler*>(c.get())) return true;
    }
    return false;
}

// The first object from `from` upwards with an enabled handler.
template <typename Handler> SceneObject* FindHandler(SceneObject* from) {
    if (!from || !from->ActiveInHierarchy()) return nullptr;
    for (Transform* t = &from->GetTransform(); t; t = t->Parent()) {
        if (HasHandler<Handler>(t->Object())) return &t->Object();
    }
    return nullptr;
}

// Calls every enabled handler on the object. Handlers may switch each other
// off or destroy things; each is checked again just before its call.
template <typename Handler, typename Fn> void Execute(SceneObject* object, Fn&& fn) {
    if (!object || object->IsDestroying()) return;
    // Gathered before the first call, since a handler may change the object's component list while
    // it runs.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->Components()) {
        if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<Handler*>(c));
    }
}

// Ordered from the hit object up to the root, so exits and enters reach children before their
// parents. No hit gives an empty chain.
std::vector<Ref<SceneObject>> ChainOf(SceneObject* hit) {
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        chain.emplace_back(&t->Object());
    return chain;
}

bool InChain(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [object](const Ref<SceneObject>& r) { return r.Get() == object; });
}

} // namespace

// Finds the state or appends a new one. Appending may move the vector's elements, so references
// from earlier calls must not be used after it.
UiEventRouter::PointerState& UiEventRouter::StateFor(int id) {
    for (PointerState& s : pointers) {
        if (s.id == id) return s;
    }
    PointerState fresh;
    fresh.id = id;
    pointers.push_back(fresh);
    return pointers.back();
}

PointerEventData UiEventRouter::Data(const PointerState& state) const {
    PointerEventData data;
    data.pointerId = state.id;
    data.position = state.position;
    data.delta = state.delta;
    data.pressPosition = state.pressPosition;
    data.held = state.held;
    data.hit = state.hit;
    data.pressed = state.pressed;
    return data;
}

void UiEventRouter::Route(const std::vector<PointerSample>& samples, const Raycaster& raycast,
                          const PressObserver& onPress) {
    for (PointerState& s : pointers)
        s.seen = false;
    for (const PointerSample& sample : samples) {
        const bool known = IsTracking(sample.id);
        PointerState& state = StateFor(sample.id);
        // A new pointer starts where it is first seen, so its first delta is zero instead of the
        // distance from the origin.
        if (!known) state.position = sample.position;
        state.seen = true;
        // Only this loop adds pointers, so the reference holds through the
        // handlers that Apply calls.
        Apply(state, sample, raycast, onPress);
    }
    // Pointers that were not reported have gone.
    for (size_t i = 0; i < pointers.size();) {
        if (pointers[i].seen) {
            ++i;
            continue;
        }
        // Copied and erased before End runs, so the pointer is already untracked when its last
        // handlers are called. The next entry slides into index i, which is why i does not advance
        // here.
        PointerState gone = pointers[i];
        pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
        End(gone);
    }
}

void UiEventRouter::Apply(PointerState& state, const PointerSample& sample,
                          const Raycaster& raycast, const PressObserver& onPress) {
    state.delta = sample.position - state.position;
    state.position = sample.position;
    const UiRaycastResult result = raycast(sample.position);
    state.overUi = result.overUi;
    state.hit = result.object;
    Hover(state, result.object);
    // A press needs the flag; a pointer that first appears already held, without it, only hovers.
    // While held, a further press flag is ignored.
    if (sample.pressedThisFrame && !state.held) Press(state, result.object, onPress);
    // Not held at the end of the frame is a release, flagged or not; a press
    // and release in one frame is a tap.
    if (state.held && (sample.releasedThisFrame || !sample.held)) {
        Release(state, result.object, false);
    }
}

// Sends events just for the difference between the old and new chains. Moving from button A to
// button B inside panel P turns [A, P] into [B, P]: A gets an exit, B an enter and P nothing.
void UiEventRouter::Hover(PointerState& state, SceneObject* hit) {
    std::vector<Ref<SceneObject>> chain = ChainOf(hit);
    const std::vector<Ref<SceneObject>> previous = state.hoverChain;
    // Stored before the handlers run, so the state already describes the new hover when they are
    // called.
    state.hoverChain = chain;
    const PointerEventData data = Data(state);
    for (const Ref<SceneObject>& r : previous) {
        SceneObject* o = r.Get();
        if (!o || InChain(chain, o)) continue;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (const Ref<SceneObject>& r : chain) {
        SceneObject* o = r.Get();
        if (!o || InChain(previous, o)) continue;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void UiEventRouter::Press(PointerState& state, SceneObject* hit, const PressObserver& onPress) {
    state.held = true;
    state.pressPosition = state.position;
    if (onPress) onPress(hit);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    // The targets are found separately and may be different ancestors: a hit on a label can press
    // one object and click another. They are fixed before OnPointerDown runs, so its effects do
    // not change which objects were chosen.
    state.upTarget = FindHandler<IPointerUpHandler>(hit);
    state.clickTarget = FindHandler<IPointerClickHandler>(hit);
    // Falls back from the down handler to the click handler, then to the hit object itself.
    state.pressed = down ? down : state.clickTarget ? state.clickTarget.Get() : hit;
    const PointerEventData data = Data(state);
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiEventRouter::Release(PointerState& state, SceneObject* hit, bool cancelled) {
    state.held = false;
    // Taken before the resets below, so the up and click handlers still see what was pressed.
    const PointerEventData data = Data(state);
    SceneObject* up = state.upTarget.Get();
    SceneObject* click = state.clickTarget.Get();
    // Cleared before any handler runs; the local pointers carry the targets on to the calls.
    state.upTarget.Reset();
    state.clickTarget.Reset();
    state.pressed.Reset();
    Execute<IPointerUpHandler>(up, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (cancelled || !click) return;
    // Compares handlers, not hit objects: pressing a button's label and releasing on its icon
    // still clicks. The search comes after OnPointerUp, so a click handler switched off there gets
    // no click.
    if (FindHandler<IPointerClickHandler>(hit) != click) return;
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void UiEventRouter::End(PointerState& state) {
    // An empty chain makes everything still hovered receive its exit, ahead of the cancelled
    // release, which sends OnPointerUp but no click.
    Hover(state, nullptr);
    if (state.held) Release(state, nullptr, true);
}

bool UiEventRouter::IsTracking(int pointerId) const {
    return std::any_of(pointers.begin(), pointers.end(),
                       [pointerId](const PointerState& s) { return s.id == pointerId; });
}

// Answers from the pointer's latest raycast; an unknown id gives false.
bool UiEventRouter::IsOverUi(int pointerId) const {
    for (const PointerState& s : pointers) {
        if (s.id == pointerId) return s.overUi;
    }
    return false;
}

} // namespace pombel
