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
        ForEachRunnable(FixedHook, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](System& system) { system.FixedStep(*this, time.fixedDeltaTime); });
        time.deltaTime = frameDelta;
        time.inFixedStep = false;
    }

    ForEachRunnable(UpdateHook, [](Component& c) { c.Update(); });
    ForEachSystem([&](System& system) { system.Update(*this); });
    ForEachRunnable(LateHook, [](Component& c) { c.LateUpdate(); });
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
    unsorted.push_back(&component);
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
    const size_t count = toStart.size();
    bool anyStarted = false;
    for (size_t i = 0; i < count; ++i) {
        Component& c = *toStart[i];
        // Nothing about to be destroyed starts (a singleton's late copy).
        if (c.dead || c.started || !c.awoken || !c.IsActiveAndEnabled()) continue;
        if (c.destroying || c.owner->IsDestroying()) continue;
        c.started = true;
        anyStarted = true;
        c.Start();
    }
    // Components that started while the list was walked are dropped as well.
    if (anyStarted) std::erase_if(toStart, [](const Component* c) { return c->started; });
}

template <typename Fn> void World::ForEachRunnable(Hook hook, Fn&& fn) {
    if (updateOrderDirty) RebuildUpdateOrder();
    std::vector<Component*>& runners = RunnersOf(hook);
    // Components added while this phase runs wait for the next phase; every
    // pointer stays valid until the end of the frame, when the dead are freed.
    const size_t count = runners.size();
    bool anyIdle = false;
    for (size_t i = 0; i < count; ++i) {
        Component& c = *runners[i];
        if (c.dead || !c.started || !c.IsActiveAndEnabled()) continue;
        fn(c);
        anyIdle = anyIdle || (c.idleHooks & hook) != 0;
    }
    if (anyIdle) {
        std::erase_if(runners, [hook](const Component* c) { return (c->idleHooks & hook) != 0; });
    }
}

std::vector<Component*>& World::RunnersOf(Hook hook) {
    if (hook == FixedHook) return fixedRunners;
    return hook == UpdateHook ? updateRunners : lateRunners;
}

template <typename Fn> void World::ForEachSystem(Fn&& fn) {
    // A copy: a system may be added while the systems run (the first call of
    // an accessor from a callback); it joins from the next phase.
    std::vector<System*> snapshot;
    snapshot.reserve(systems.size());
    for (auto& entry : systems)
        snapshot.push_back(entry.system.get());
    for (System* system : snapshot)
        fn(*system);
}

void World::RebuildUpdateOrder() {
    // The sorted order stays; the newcomers, all younger than it, are sorted
    // and merged in. Stable both ways, so ties keep creation order.
    const auto byOrder = [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    };
    std::erase_if(unsorted, [](const Component* c) { return c->dead; });
    std::stable_sort(unsorted.begin(), unsorted.end(), byOrder);
    const auto middle = static_cast<std::ptrdiff_t>(updateOrder.size());
    updateOrder.insert(updateOrder.end(), unsorted.begin(), unsorted.end());
    std::inplace_merge(updateOrder.begin(), updateOrder.begin() + middle, updateOrder.end(),
                       byOrder);
    unsorted.clear();

    toStart.clear();
    fixedRunners.clear();
    updateRunners.clear();
    lateRunners.clear();
    for (Component* c : updateOrder) {
        if (!c->started) toStart.push_back(c);
        if ((c->idleHooks & FixedHook) == 0) fixedRunners.push_back(c);
        if ((c->idleHooks & UpdateHook) == 0) updateRunners.push_back(c);
        if ((c->idleHooks & LateHook) == 0) lateRunners.push_back(c);
    }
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
    // Out of every list before anything is freed; the lists keep their order.
    const auto isDead = [](const Component* c) { return c->dead; };
    std::erase_if(components, isDead);
    typeIndex.RemoveDead();
    for (std::vector<Component*>* list :
         {&updateOrder, &unsorted, &toStart, &fixedRunners, &updateRunners, &lateRunners}) {
        std::erase_if(*list, isDead);
    }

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
