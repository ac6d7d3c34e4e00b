#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace pombel {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world(&world), scene(&scene), transform(*this), name(std::move(name)) {}

// Children and the parent's child list are handled by the world before an
// object is freed; nothing here may reach other objects.
SceneObject::~SceneObject() = default;

// Updates itself before its children, because each child reads its parent's cached flag rather
// than walking up the tree.
void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform.Parent();
    activeInHierarchy = activeSelf && (!parent || parent->Object().activeInHierarchy);
    for (Transform* child : transform.Children())
        child->Object().RefreshActiveInHierarchy();
}

void SceneObject::MarkSeen(int64_t frame) {
    // Up to the first ancestor stamped already: its own ancestors are too.
    for (SceneObject* o = this; o && o->seenFrame != frame;) {
        o->seenFrame = frame;
        const Transform* parent = o->transform.Parent();
        o = parent ? &parent->Object() : nullptr;
    }
}

// Under an inactive parent, SetActive(true) changes activeSelf but the object stays inactive in
// the hierarchy, so no callback runs.
void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    RefreshActiveInHierarchy();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

void SceneObject::PropagateActive(bool nowActive) {
    if (dead) return;
    // Snapshot: callbacks may add components or children.
    std::vector<Component*> snapshot;
    snapshot.reserve(components.size());
    for (const auto& c : components)
        snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->dead || c->pendingAwake) continue;
        // Each callback may flip the hierarchy again; act only on what holds now.
        if (nowActive != ActiveInHierarchy()) return;
        if (nowActive) {
            if (!c->awoken) {
                world->Wake(*c);
            } else if (c->enabled && !c->callbackEnabled) {
                // The flag changes before the callback, here and for OnDisable. If OnEnable
                // deactivates the object, the nested pass sees true and calls OnDisable once; the
                // outer loop then stops at the hierarchy test.
                c->callbackEnabled = true;
                c->OnEnable();
            }
        } else if (c->callbackEnabled) {
            c->callbackEnabled = false;
            c->OnDisable();
        }
    }
    const std::vector<Transform*> children = transform.Children();
    for (Transform* child : children) {
        // A child that is off by itself was inactive before and stays so, and its whole subtree is
        // skipped with it.
        if (child->Object().activeSelf) child->Object().PropagateActive(nowActive);
    }
}

void SceneObject::Destroy(float delay) {
    world->Destroy(*this, delay);
}

// Owner and list entry are in place before Register, so code run from there can already reach the
// object and find the component.
Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    world->Register(c);
    return c;
}

bool SceneObject::SendMessage(const std::string& message, const std::any& value) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components.size());
    for (const auto& c : components)
        snapshot.emplace_back(c.get());
    bool handled = false;
    for (const auto& ref : snapshot) {
        // An earlier handler may have destroyed this component, in which case the Ref reads as
        // null. Components added by a handler are not in the snapshot and miss this message.
        Component* c = ref.Get();
        if (!c || c->dead) continue;
        // `|=` does not short-circuit, so later components get the message even after one has
        // handled it.
        handled |= c->ReceiveMessage(message, value);
    }
    return handled;
}

} // namespace pombel
