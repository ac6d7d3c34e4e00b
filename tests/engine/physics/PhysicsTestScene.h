/*
 * Builds small physics scenes for tests from a short description of each object. Make turns a
 * Thing into an object with a collider, a TriggerLog and an optional Rigidbody. The test then
 * steps the world and reads the log back through LogOf. StepMover supplies the motion where a test
 * needs a body that is driven through its transform.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace pombel::test {

// Records the trigger enters its object hears, by the other object's name.
class TriggerLog : public Component {
public:
    // Names are kept in the order heard, and repeated enters are kept too, so a test can check for
    // exactly one.
    std::vector<std::string> entered;
    // Optional; it runs after the name has been recorded.
    std::function<void(Collider& other)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        entered.push_back(other.Object().Name());
        if (onEnter) onEnter(other);
    }
};

// Moves its object by `velocity` every physics step, the way game code
// drives a kinematic body.
class StepMover : public Component {
public:
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override {
        // Scaling by the step time makes velocity units per second: 2 along x for 2 seconds moves
        // the object 4 units.
        GetTransform().Translate(velocity * GetTime().deltaTime, Space::World);
    }
};

enum class Shape { Sphere, Capsule, Box };
enum class Body { None, Dynamic, Kinematic };

struct Thing {
    std::string name;
    glm::vec3 position{0.0f};
    Shape shape = Shape::Sphere;
    float size = 0.5f; // radius, or the box's edge
    bool trigger = false;
    Body body = Body::None;
    Transform* parent = nullptr;
};

inline Collider& AddCollider(SceneObject& object, Shape shape, float size, bool trigger) {
    Collider* collider = nullptr;
    switch (shape) {
    case Shape::Sphere:
        collider = &object.AddComponent<SphereCollider>();
        break;
    case Shape::Capsule:
        collider = &object.AddComponent<CapsuleCollider>();
        break;
    case Shape::Box:
        collider = &object.AddComponent<BoxCollider>();
        break;
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) sphere->radius = size;
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        capsule->radius = size;
        // Size 0.5 gives a capsule of radius 0.5 and height 1, while a box of the same size is
        // only 0.5 wide.
        capsule->height = 2.0f * size;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) box->size = glm::vec3(size);
    collider->isTrigger = trigger;
    return *collider;
}

// An object with a collider, a trigger log and, if asked, a body.
inline SceneObject& Make(World& world, const Thing& thing) {
    SceneObject& object = world.CreateObject(thing.name, thing.parent);
    object.GetTransform().SetPosition(thing.position);
    // With Body::None no Rigidbody is added, which leaves a static collider unless a parent
    // carries a body.
    if (thing.body != Body::None) {
        auto& rb = object.AddComponent<Rigidbody>();
        rb.isKinematic = thing.body == Body::Kinematic;
    }
    AddCollider(object, thing.shape, thing.size, thing.trigger);
    object.AddComponent<TriggerLog>();
    return object;
}

// The object must carry a TriggerLog, as those from Make do, because the pointer is dereferenced
// unchecked.
inline TriggerLog& LogOf(SceneObject& object) {
    return *object.GetComponent<TriggerLog>();
}

} // namespace pombel::test
