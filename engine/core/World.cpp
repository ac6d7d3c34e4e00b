#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace pombel {

World::World(uint64_t seed) : random(seed), scenes(*this) {}

World::~World() {
    // Objects go first: their OnDestroy may still talk to systems.
    std::vector<SceneObject*> roots;
    for (const auto& o : objects) {
        if (!o->transform.Parent()) roots.push_back(o.get());
    }
    for (SceneObject* root : roots)
        KillObject(*root);
    FreeDead();
    systems.clear();
}

void World::Step(float realSeconds) {
    // Destroys asked for between frames (by setup code or tests) take effect
    // before the frame, as if the last frame had asked for them.
    ProcessDestroys();
    inFrame = true;
    time.BeginFrame(realSeconds);

    StartPending();

    fixedAccumulator += time.deltaTime;
    const float frameDelta = time.deltaTime;
    // The small tolerance keeps 0.02 s steps from slipping a frame on float error.
    constexpr double StepTolerance = 1e-6;
    while (fixedAccumulator + StepTolerance >= time.fixedDeltaTime && time.fixedDeltaTime > 0) {
        fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime; // as physics-step code expects
        ForEachRunnable([](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](System& system) { system.FixedStep(*this, time.fixedDeltaTime); });
        time.deltaTime = frameDelta;
        time.inFixedStep = false;
    }

    ForEachRunnable([](Component& c) { c.Update(); });
    ForEachSystem([&](System& system) { system.Update(*this); });
    ForEachRunnable([](Component& c) { c.LateUpdate(); });
    ForEachSystem([&](System& system) { system.LateUpdate(*this); });

    ProcessDestroys();
    scenes.EndOfFrame();
    ForEachSystem([&](System& system) { system.EndOfFrame(*this); });
    inFrame = false;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->Object().GetScene() : scenes.SceneForNewObjects();
    return CreateObject(scene, std::move(name), parent);
}

SceneObject& World::CreateObject(Scene& scene, std::string name, Transform* parent) {
    objects.push_back(std::make_unique<SceneObject>(*this, scene, std::move(name)));
    SceneObject& object = *objects.back();
    object.creationIndex = nextCreationIndex++;
    if (parent) object.transform.SetParent(parent, false);
    return object;
}

void World::Destroy(SceneObject& object, float delay) {
    if (object.dead) return;
    if (delay <= 0.0f) object.destroying = true;
    pendingDestroys.push_back({Ref<SceneObject>(object), {}, time.time + std::max(delay, 0.0f)});
}

void World::Destroy(Component& component, float delay) {
    if (component.dead) return;
    if (delay <= 0.0f) component.destroying = true;
    pendingDestroys.push_back({{}, Ref<Component>(component), time.time + std::max(delay, 0.0f)});
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : objects) {
        if (!o->destroying && !o->dead && o->name == name && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects) {
        if (!o->destroying && !o->dead && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects) {
        if (!o->destroying && !o->dead && o->tag == tag && o->ActiveInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

void World::Register(Component& component) {
    component.creationIndex = nextCreationIndex++;
    components.push_back(&component);
    typeIndex.Add(component);
    updateOrderDirty = true;
    if (buildDepth > 0) {
        component.pendingAwake = true;
        pendingAwake.push_back(&component);
    } else if (component.owner->ActiveInHierarchy()) {
        Wake(component);
    }
}

void World::EndBuild() {
    if (--buildDepth > 0) return;
    std::vector<Component*> waking;
    waking.swap(pendingAwake);
    std::stable_sort(waking.begin(), waking.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : waking)
        c->pendingAwake = false;
    for (Component* c : waking) {
        if (!c->dead && !c->awoken && c->owner->ActiveInHierarchy()) Wake(*c);
    }
}

void World::Wake(Component& component) {
    component.awoken = true;
    component.Awake();
    if (component.enabled && !component.callbackEnabled && !component.dead &&
        component.owner->ActiveInHierarchy()) {
        component.callbackEnabled = true;
        component.OnEnable();
    }
}

// Start runs at the beginning of the first frame after a component woke,
// before its first physics step; nothing else reaches it before Start.
void World::StartPending() {
    if (updateOrderDirty) RebuildUpdateOrder();
    const size_t count = updateOrder.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *updateOrder[i];
        // Nothing about to be destroyed starts (a singleton's late copy).
        if (c.dead || c.started || !c.awoken || !c.IsActiveAndEnabled()) continue;
        if (c.destroying || c.owner->IsDestroying()) continue;
        c.started = true;
        c.Start();
    }
}

template <typename Fn> void World::ForEachRunnable(Fn&& fn) {
    if (updateOrderDirty) RebuildUpdateOrder();
    // Components added while this phase runs wait for the next phase; every
    // pointer stays valid until the end of the frame, when the dead are freed.
    const size_t count = updateOrder.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *updateOrder[i];
        if (c.dead || !c.started || !c.IsActiveAndEnabled()) continue;
        fn(c);
    }
}

template <typename Fn> void World::ForEachSystem(Fn&& fn) {
    // A copy: a system may be added while the systems run (the first call of
    // an accessor from a callback); it joins from the next phase.
    std::vector<System*> snapshot;
    snapshot.reserve(systems.size());
    for (auto& entry : systems)
        snapshot.push_back(entry.second.get());
    for (System* system : snapshot)
        fn(*system);
}

void World::RebuildUpdateOrder() {
    updateOrder.clear();
    for (Component* c : components) {
        if (!c->dead) updateOrder.push_back(c);
    }
    std::stable_sort(updateOrder.begin(), updateOrder.end(),
                     [](const Component* a, const Component* b) {
                         return a->ExecutionOrder() < b->ExecutionOrder();
                     });
    updateOrderDirty = false;
}

void World::ProcessDestroys() {
    // OnDestroy may ask for more destroys; those due now run in the same pass.
    bool any = true;
    while (any) {
        any = false;
        std::vector<PendingDestroy> due;
        auto notDue =
            std::stable_partition(pendingDestroys.begin(), pendingDestroys.end(),
                                  [&](const PendingDestroy& d) { return d.dueTime > time.time; });
        due.assign(std::make_move_iterator(notDue), std::make_move_iterator(pendingDestroys.end()));
        pendingDestroys.erase(notDue, pendingDestroys.end());
        for (auto& d : due) {
            if (SceneObject* o = d.object.Get()) {
                any = true;
                KillObject(*o);
            }
            if (Component* c = d.component.Get()) {
                any = true;
                KillComponent(*c);
            }
        }
    }
    FreeDead();
}

void World::KillComponent(Component& c) {
    if (c.dead) return;
    c.destroying = true;
    if (c.callbackEnabled) {
        c.callbackEnabled = false;
        c.OnDisable();
    }
    if (c.awoken) c.OnDestroy();
    c.dead = true;
    needsFree = true;
}

void World::KillObject(SceneObject& object) {
    if (object.dead) return;
    object.destroying = true;
    object.dead = true;
    needsFree = true;
    std::vector<Component*> snapshot;
    for (const auto& c : object.components)
        snapshot.push_back(c.get());
    for (Component* c : snapshot)
        KillComponent(*c);
    const std::vector<Transform*> children = object.transform.Children();
    for (Transform* child : children)
        KillObject(child->Object());
}

bool World::KillScene(const Scene* scene) {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects) {
        if (!o->dead && !o->transform.Parent() && o->scene == scene) roots.push_back(o.get());
    }
    for (SceneObject* root : roots)
        KillObject(*root);
    return !roots.empty();
}

void World::FreeDead() {
    if (!needsFree) return;
    needsFree = false;
    // Killing may run callbacks that kill more; those are dead already, so
    // one sweep frees everything. Unique pointers move out first so that no
    // destructor runs while the lists are half compacted.
    std::erase_if(components, [](const Component* c) { return c->dead; });
    typeIndex.RemoveDead();
    updateOrderDirty = true;

    std::vector<std::unique_ptr<Component>> freedComponents;
    std::vector<std::unique_ptr<SceneObject>> freedObjects;
    for (auto& o : objects) {
        if (o->dead) {
            Transform* parent = o->transform.Parent();
            if (parent && !parent->Object().dead) o->transform.DetachFromParent();
            continue;
        }
        auto& list = o->components;
        for (auto& c : list) {
            if (c->dead) freedComponents.push_back(std::move(c));
        }
        std::erase_if(list, [](const std::unique_ptr<Component>& c) { return !c; });
    }
    for (auto& o : objects) {
        if (o->dead) freedObjects.push_back(std::move(o));
    }
    std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    freedComponents.clear();
    freedObjects.clear();
}

} // namespace pombel
