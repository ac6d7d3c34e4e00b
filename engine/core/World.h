#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeIndex.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace pombel {

// Everything one run of the game holds: objects, scenes, the clock, the
// random source and the systems. Tests make one world per test.
class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Random random;

    SceneManager& Scenes() { return scenes; }

    // Runs one frame that lasted `realSeconds` (see docs/architecture.md for
    // the order of the phases).
    void Step(float realSeconds);
    bool InFrame() const { return inFrame; }

    // Asks the loop that drives this world to stop after the current frame.
    void RequestQuit(int exitCode = 0) {
        quitRequested = true;
        quitCode = exitCode;
    }
    bool QuitRequested() const { return quitRequested; }
    int QuitCode() const { return quitCode; }

    // Objects. New objects go to the parent's scene, else the active scene.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& CreateObject(Scene& scene, std::string name, Transform* parent = nullptr);
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);

    // While a build scope is open, new components wait; when the outermost
    // scope closes they get Awake and OnEnable together, in execution order,
    // as if the whole scene or template had been loaded at once.
    class BuildScope {
    public:
        explicit BuildScope(World& world) : world(world) { ++world.buildDepth; }
        ~BuildScope() { world.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world;
    };

    // Lookups across every open scene (survivors included), in creation order,
    // skipping components being destroyed. T may be a base class or an
    // interface mixed into components. Each costs what it finds: the lists
    // per type are kept as components come and go.
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    SceneObject* Find(std::string_view name) const; // active objects only
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }

    // The per-frame hooks, as bits of Component's idle set.
    enum Hook : uint8_t { FixedHook = 1, UpdateHook = 2, LateHook = 4 };

    // Systems, one per type.
    template <typename T, typename... Args> T& AddSystem(Args&&... args);
    template <typename T> T* GetSystem() const;
    template <typename T> T& GetOrAddSystem();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double dueTime;
    };

    void Register(Component& component);
    void EndBuild();
    void Wake(Component& component);
    void StartPending();
    static std::pair<int, uint64_t> OrderKey(const Component* c);
    static bool ByUpdateOrder(const Component* a, const Component* b);
    size_t JoinWoken(size_t at);
    void JoinStarted(const std::vector<Component*>& started);
    template <typename Fn> void ForEachRunnable(Hook hook, Fn&& fn);
    template <typename Fn> void ForEachSystem(Fn&& fn);
    std::vector<Component*>& RunnersOf(Hook hook);
    void RebuildUpdateOrder();
    void RefreshSystemOrder();
    void ProcessDestroys();
    void KillComponent(Component& component); // OnDisable/OnDestroy now, freed later
    void KillObject(SceneObject& object);     // and its children
    bool KillScene(const Scene* scene);       // false when the scene held nothing
    void FreeDead();
    void DropFromLists(std::vector<Component*> gone);
    void FreeObjectsAndComponents(std::vector<Component*> gone,
                                  std::vector<SceneObject*> goneObjects);

    SceneManager scenes;
    std::vector<std::unique_ptr<SceneObject>> objects; // creation order
    std::vector<Component*> components;                // creation order
    mutable ComponentTypeIndex typeIndex;              // made by the queries
    std::vector<Component*> updateOrder;               // execution order, then creation
    std::vector<Component*> unsorted;                  // registered since the last rebuild
    // Subsequences of updateOrder, so sorted by OrderKey: the woken
    // components still to start, and per hook the started ones not known to
    // leave it to the base. A component that has not woken cannot start and
    // one that has not started runs no hook, so neither is walked each frame.
    std::vector<Component*> toStart;
    std::vector<Component*> fixedRunners;
    std::vector<Component*> updateRunners;
    std::vector<Component*> lateRunners;
    std::vector<Component*> woken;       // ordered, woken since toStart was made
    std::vector<Component*> justStarted; // reused by StartPending
    bool updateOrderDirty = false;
    std::vector<Component*> pendingAwake;
    std::vector<PendingDestroy> pendingDestroys;
    int buildDepth = 0;
    bool inFrame = false;
    bool quitRequested = false;
    int quitCode = 0;
    // Killed since the last free, so freeing costs what died.
    std::vector<Component*> deadComponents;
    std::vector<SceneObject*> deadObjects;
    double fixedAccumulator = 0.0;
    uint64_t nextCreationIndex = 1;

    struct SystemEntry {
        const std::type_info* type;
        std::unique_ptr<System> system;
    };
    std::vector<SystemEntry> systems; // by Order()
    // The systems a phase walks, refreshed between walks once one was added.
    std::vector<System*> systemOrder;
    bool systemOrderStale = false;
    int systemWalks = 0; // walks under way (a system's callback may start one)
};

template <typename T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& [c, asType] : typeIndex.ListOf<T>(components)) {
        if (c->IsDestroying()) continue;
        if (!includeInactive && !c->Object().ActiveInHierarchy()) continue;
        found.push_back(static_cast<T*>(asType));
    }
    return found;
}

template <typename T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& [c, asType] : typeIndex.ListOf<T>(components)) {
        if (c->IsDestroying()) continue;
        if (!includeInactive && !c->Object().ActiveInHierarchy()) continue;
        return static_cast<T*>(asType);
    }
    return nullptr;
}

template <typename T, typename... Args> T& World::AddSystem(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *made;
    systems.push_back({&typeid(T), std::move(made)});
    systemOrderStale = true;
    std::stable_sort(systems.begin(), systems.end(), [](const auto& a, const auto& b) {
        return a.system->Order() < b.system->Order();
    });
    return ref;
}

template <typename T> T* World::GetSystem() const {
    // A type's record is one object in one program, so addresses settle it
    // at once; comparing the records (their names) is only the fallback.
    const std::type_info& wanted = typeid(T);
    for (const SystemEntry& entry : systems) {
        if (entry.type == &wanted) return static_cast<T*>(entry.system.get());
    }
    for (const SystemEntry& entry : systems) {
        if (*entry.type == wanted) return static_cast<T*>(entry.system.get());
    }
    return nullptr;
}

template <typename T> T& World::GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    return AddSystem<T>();
}

} // namespace pombel
