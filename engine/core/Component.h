#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace pombel {

class Collider;
class SceneObject;
class Transform;
class World;
struct Time;

// A behaviour attached to a scene object. The world calls the hooks below in
// a fixed order, written down in docs/architecture.md and pinned by tests:
// Awake (once, when the object is first active) -> OnEnable -> Start (once,
// before the first frame or physics step) -> FixedUpdate* -> Update ->
// LateUpdate -> ... -> OnDisable -> OnDestroy.
class Component : public Trackable {
public:
    ~Component() override;

    SceneObject& Object() const { return *owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Components run in ascending execution order, then creation order.
    // Store seeding, for example, runs before readers of the store.
    virtual int ExecutionOrder() const { return 0; }
    // "ObjectName (TypeName)", as the log shows a component.
    std::string ToString() const;
    std::string TypeName() const;

    // Deferred to the end of the frame (or `delay` scaled seconds later).
    void Destroy(float delay = 0.0f);
    bool IsDestroying() const { return destroying; }

    // Messages by name: SceneObject::SendMessage calls every handler of that
    // name on every component of the object.
    using MessageHandler = std::function<void(const std::any&)>;
    void HandleMessage(std::string name, MessageHandler handler);
    bool ReceiveMessage(const std::string& name, const std::any& value);

    template <typename T> T* GetComponent() const;

    // Engine hooks. Public so that systems (physics, interface) can call the
    // event ones; game code overrides them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the hook idle, so the world stops calling it.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    friend class ComponentTypeIndex;
    friend class SceneObject;
    friend class World;

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool callbackEnabled = false; // OnEnable delivered and OnDisable not yet
    bool destroying = false;
    bool pendingAwake = false; // waiting for the build scope to close
    bool dead = false;         // OnDestroy delivered; freed at the end of the frame
    uint8_t idleHooks = 0;     // World::Hook bits of the per-frame hooks left to the base
    uint64_t creationIndex = 0;
    // Place in the world's update order once it joined it: the execution
    // order read then, and creation. The world's ordered lists are sorted by
    // it, so it finds and merges components there without renumbering.
    bool inOrder = false;
    int joinedOrder = 0;
    std::vector<std::pair<std::string, MessageHandler>> messageHandlers;
};

} // namespace pombel
