#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CollisionListener.h"

namespace pombel {

class Rigidbody;

// A keyboard physics mover on its own (nothing else refers to it): the axes
// set a desired velocity, which the body approaches by a bounded
// acceleration along the plane of the ground it touches.
class PlayerMovement : public Component, public CollisionListener {
public:
    float maxSpeed = 10.0f;
    float maxAcceleration = 10.0f;
    float maxAirAcceleration = 1.0f;
    float maxGroundAngle = 25.0f; // degrees; read only by OnValidate
    glm::vec3 velocity{0.0f};
    glm::vec3 desiredVelocity{0.0f};
    glm::vec3 contactNormal{0.0f};
    Ref<Rigidbody> body; // taken at creation
    // Set only when the angle is edited, never while the game runs, so it
    // stays 0 there: every contact whose normal does not point down is ground.
    float minGroundDotProduct = 0.0f;
    int groundContactCount = 0;

    static constexpr const char* RunParameter = "Run";

    bool OnGround() const { return groundContactCount > 0; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // What editing maxGroundAngle does; scene tools may call it.
    void OnValidate();

private:
    void EvaluateCollision(const Collision& collision);
    void AdjustVelocity();
};

} // namespace pombel
