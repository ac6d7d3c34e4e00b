#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SortedErase.h"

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
    // Already placed in the update order: it joins the components to start.
    // (An unplaced one is sorted in with the rest when the order is rebuilt.)
    if (component.inOrder && !component.started) {
        woken.push_back(&component);
    }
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
    if (!woken.empty()) JoinWoken(0);
    justStarted.clear();
    for (size_t i = 0; i < toStart.size(); ++i) {
        Component& c = *toStart[i];
        // Nothing about to be destroyed starts (a singleton's late copy).
        const bool startable = !c.dead && !c.started && c.awoken && c.IsActiveAndEnabled() &&
                               !c.destroying && !c.owner->IsDestroying();
        if (startable) {
            c.started = true;
            justStarted.push_back(&c);
            c.Start();
        }
        // A Start that woke components further on starts them in this pass.
        if (!woken.empty()) i = JoinWoken(i);
    }
    // Components that started while the list was walked are dropped as well.
    if (justStarted.empty()) return;
    std::erase_if(toStart, [](const Component* c) { return c->started; });
    JoinStarted(justStarted);
}

std::pair<int, uint64_t> World::OrderKey(const Component* c) {
    return {c->joinedOrder, c->creationIndex};
}

bool World::ByUpdateOrder(const Component* a, const Component* b) {
    return OrderKey(a) < OrderKey(b);
}

// Merges the newly woken into toStart, in order; returns where the entry at
// `at` is now.
size_t World::JoinWoken(size_t at) {
    const Component* current = at < toStart.size() ? toStart[at] : nullptr;
    std::sort(woken.begin(), woken.end(), ByUpdateOrder);
    const auto middle = static_cast<std::ptrdiff_t>(toStart.size());
    toStart.insert(toStart.end(), woken.begin(), woken.end());
    woken.clear();
    std::inplace_merge(toStart.begin(), toStart.begin() + middle, toStart.end(), ByUpdateOrder);
    if (!current) return at;
    return static_cast<size_t>(
        std::lower_bound(toStart.begin(), toStart.end(), current, ByUpdateOrder) - toStart.begin());
}

// The components that started (in order) join the hooks they run.
void World::JoinStarted(const std::vector<Component*>& started) {
    for (const Hook hook : {FixedHook, UpdateHook, LateHook}) {
        std::vector<Component*>& runners = RunnersOf(hook);
        const auto middle = static_cast<std::ptrdiff_t>(runners.size());
        for (Component* c : started) {
            if ((c->idleHooks & hook) == 0) runners.push_back(c);
        }
        std::inplace_merge(runners.begin(), runners.begin() + middle, runners.end(), ByUpdateOrder);
    }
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
    // A system may be added while the systems run (the first call of an
    // accessor from a callback); it joins from the next phase, so a walk keeps
    // the list it began with and the list is refreshed only between walks.
    if (systemOrderStale && systemWalks > 0) {
        // A walk begun inside a walk sees the systems as they are now.
        std::vector<System*> snapshot;
        for (auto& entry : systems)
            snapshot.push_back(entry.system.get());
        for (System* system : snapshot)
            fn(*system);
        return;
    }
    if (systemOrderStale) RefreshSystemOrder();
    struct Walk {
        int& walks;
        explicit Walk(int& walks) : walks(++walks) {}
        ~Walk() { --walks; }
    } walk(systemWalks);
    const size_t count = systemOrder.size();
    for (size_t i = 0; i < count; ++i)
        fn(*systemOrder[i]);
}

void World::RefreshSystemOrder() {
    systemOrder.clear();
    for (auto& entry : systems)
        systemOrder.push_back(entry.system.get());
    systemOrderStale = false;
}

void World::RebuildUpdateOrder() {
    // The sorted order stays; the newcomers, all younger than it, are sorted
    // by execution order (read now, as they join), ties in creation order,
    // and merged in. None of them has started, so the hooks' lists keep as
    // they are; the woken ones join the components to start.
    std::erase_if(unsorted, [](const Component* c) { return c->dead; });
    for (Component* c : unsorted) {
        c->joinedOrder = c->ExecutionOrder();
        c->inOrder = true;
    }
    std::sort(unsorted.begin(), unsorted.end(), ByUpdateOrder);
    const auto middle = static_cast<std::ptrdiff_t>(updateOrder.size());
    updateOrder.insert(updateOrder.end(), unsorted.begin(), unsorted.end());
    std::inplace_merge(updateOrder.begin(), updateOrder.begin() + middle, updateOrder.end(),
                       ByUpdateOrder);

    const auto waiting = static_cast<std::ptrdiff_t>(toStart.size());
    for (Component* c : unsorted) {
        if (c->awoken && !c->started) toStart.push_back(c);
    }
    std::inplace_merge(toStart.begin(), toStart.begin() + waiting, toStart.end(), ByUpdateOrder);
    unsorted.clear();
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
    deadComponents.push_back(&c);
}

void World::KillObject(SceneObject& object) {
    if (object.dead) return;
    object.destroying = true;
    object.dead = true;
    deadObjects.push_back(&object);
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
    if (deadComponents.empty() && deadObjects.empty()) return;
    // Killing may run callbacks that kill more; those are dead already, so
    // one pass frees everything. Out of every list before anything is freed,
    // so that no destructor runs while the lists are half compacted.
    std::vector<Component*> gone;
    gone.swap(deadComponents);
    std::vector<SceneObject*> goneObjects;
    goneObjects.swap(deadObjects);
    DropFromLists(gone);
    FreeObjectsAndComponents(std::move(gone), std::move(goneObjects));
}

// Each list is sorted by creation or by update order, so the dead are found
// there by key instead of by reading every entry; the lists keep their order.
void World::DropFromLists(std::vector<Component*> gone) {
    std::vector<uint64_t> keys;
    std::sort(gone.begin(), gone.end(), [](const Component* a, const Component* b) {
        return a->creationIndex < b->creationIndex;
    });
    for (const Component* c : gone)
        keys.push_back(c->creationIndex);
    const auto byCreation = [](const Component* c) { return c->creationIndex; };
    EraseSortedKeys(components, keys, byCreation);
    EraseSortedKeys(unsorted, keys, byCreation);
    typeIndex.Remove(keys);

    std::vector<std::pair<int, uint64_t>> orderKeys;
    std::sort(gone.begin(), gone.end(), ByUpdateOrder);
    for (const Component* c : gone) {
        if (c->inOrder) orderKeys.push_back(OrderKey(c));
    }
    for (std::vector<Component*>* list :
         {&updateOrder, &toStart, &fixedRunners, &updateRunners, &lateRunners}) {
        EraseSortedKeys(*list, orderKeys, OrderKey);
    }
    std::erase_if(woken, [](const Component* c) { return c->dead; });
}

void World::FreeObjectsAndComponents(std::vector<Component*> gone,
                                     std::vector<SceneObject*> goneObjects) {
    // Freed in the order of the objects, then of their components, as a sweep
    // over every object would; a dead object's components go with it.
    std::erase_if(gone, [](const Component* c) { return c->owner->dead; });
    std::sort(gone.begin(), gone.end(), [](const Component* a, const Component* b) {
        if (a->owner != b->owner) return a->owner->creationIndex < b->owner->creationIndex;
        return a->creationIndex < b->creationIndex;
    });
    std::vector<std::unique_ptr<Component>> freedComponents;
    for (Component* c : gone) {
        auto& list = c->owner->components;
        const auto found =
            std::find_if(list.begin(), list.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        freedComponents.push_back(std::move(*found));
        list.erase(found);
    }

    std::sort(goneObjects.begin(), goneObjects.end(),
              [](const SceneObject* a, const SceneObject* b) {
                  return a->creationIndex < b->creationIndex;
              });
    std::vector<uint64_t> keys;
    for (SceneObject* o : goneObjects) {
        keys.push_back(o->creationIndex);
        Transform* parent = o->transform.Parent();
        if (parent && !parent->Object().dead) o->transform.DetachFromParent();
    }
    std::vector<std::unique_ptr<SceneObject>> freedObjects;
    EraseSortedKeys(
        objects, keys, [](const std::unique_ptr<SceneObject>& o) { return o->creationIndex; },
        [&](std::unique_ptr<SceneObject>& o) { freedObjects.push_back(std::move(o)); });
    freedComponents.clear();
    freedObjects.clear();
}

} // namespace pombel
