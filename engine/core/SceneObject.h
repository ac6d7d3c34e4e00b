#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace pombel {

class Scene;
class World;

// A named thing in a scene: a transform, a set of components, a tag, a
// layer and an active flag. The world owns every scene object; hold a
// Ref<SceneObject> to keep track of one.
class SceneObject : public Trackable {
public:
    SceneObject(World& world, Scene& scene, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return *world; }
    Scene& GetScene() const { return *scene; }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    bool ActiveSelf() const { return activeSelf; }
    // Cached: every component asks this every phase of every frame.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    uint64_t CreationIndex() const { return creationIndex; }

    // The last frame a camera drew this object or something under it (-1:
    // never). The renderer stamps it; work only a picture needs (posing a
    // rig) can be left undone while nobody looks.
    int64_t SeenFrame() const { return seenFrame; }
    void MarkSeen(int64_t frame);
    bool IsDestroying() const { return destroying; }
    void Destroy(float delay = 0.0f);

    template <typename T, typename... Args> T& AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    // The first T on this object or an ancestor (on this object or a
    // descendant, depth first); inactive objects only when asked.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls every handler named `message` on every component of this object.
    // Returns whether any component handled it.
    bool SendMessage(const std::string& message, const std::any& value = {});

private:
    template <typename T> static T* AsComponent(Component& component);

    friend class World;
    // SetParent calls RefreshActiveInHierarchy and PropagateActive when a move changes the
    // inherited active state.
    friend class Transform;
    // DontDestroyOnLoad rewrites `scene` directly for a whole tree.
    friend class SceneManager;

    Component& Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);
    void RefreshActiveInHierarchy(); // this object and its descendants

    World* world;
    Scene* scene;
    Transform transform;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;
    bool dead = false;
    uint64_t creationIndex = 0;
    int64_t seenFrame = -1;
    // Attach appends, so lookups and callbacks meet components in the order they were added.
    std::vector<std::unique_ptr<Component>> components;
};

// The cast back to T is sound because Attach returns the same component it was given.
template <typename T, typename... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

// A final type has no subclasses, so comparing the exact type answers what a
// dynamic_cast would, for a fraction of its cost on the components that miss.
template <typename T> T* SceneObject::AsComponent(Component& component) {
    if constexpr (std::is_final_v<T>) {
        return typeid(component) == typeid(T) ? static_cast<T*>(&component) : nullptr;
    } else {
        return dynamic_cast<T*>(&component);
    }
}

template <typename T> T* SceneObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->IsDestroying()) continue;
        if (auto* t = AsComponent<T>(*c)) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components) {
        if (c->IsDestroying()) continue;
        if (auto* t = AsComponent<T>(*c)) found.push_back(t);
    }
    return found;
}

// An inactive object is skipped but the climb goes on: from a switched-off child of an active
// parent, the search can still find the parent's component.
template <typename T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object has only inactive descendants, so the whole subtree can be dropped here.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : transform.Children()) {
        if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

// Results are in depth-first order: this object's components, then each child's subtree in sibling
// order. Every level builds its own vector and copies it upward, so avoid calling this on large
// trees each frame.
template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* c : GetComponents<T>())
        found.push_back(c);
    for (const Transform* child : transform.Children()) {
        for (T* c : child->Object().GetComponentsInChildren<T>(includeInactive))
            found.push_back(c);
    }
    return found;
}

// Defined here because it needs the complete SceneObject. `owner` is assigned in Attach, after the
// component's constructor has finished, so constructors must not call this.
template <typename T> T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

} // namespace pombel
