/*
 * Steers a physics body from the input axes. Update turns the axes into desiredVelocity, and
 * FixedUpdate moves the body's velocity toward it and writes it back. The collision callbacks sum
 * ground normals and count them; FixedUpdate uses both and then clears them, so each contact
 * serves one step only.
 */
#include "game/fighters/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"

namespace pombel {

namespace {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};

// Never overshoots: with maxDelta 3 and target 10, a current of 2 gives 5 and a current of 9 gives
// 10.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// v projected onto the plane with normal n, normalised.
glm::vec3 ProjectOnContactPlane(glm::vec3 v, glm::vec3 n) {
    const glm::vec3 projected = v - n * glm::dot(n, v);
    const float length = glm::length(projected);
    // A vector parallel to the normal projects to zero, which is returned as it is to avoid
    // dividing by zero.
    return length > 0.0f ? projected / length : projected;
}

} // namespace

void PlayerMovement::Awake() {
    body = GetComponent<Rigidbody>();
}

void PlayerMovement::OnValidate() {
    minGroundDotProduct = std::cos(glm::radians(maxGroundAngle));
}

void PlayerMovement::Update() {
    glm::vec2 input{0.0f};
    if (const Platform* platform = Platform::Of(GetWorld())) {
        input = {platform->GetInput().GetAxis("Horizontal"),
                 platform->GetInput().GetAxis("Vertical")};
    }
    const float length = glm::length(input);
    // Diagonal input (1, 1) becomes about (0.71, 0.71), so diagonals are no faster; input shorter
    // than 1 keeps its partial strength.
    if (length > 1.0f) input /= length;
    desiredVelocity = glm::vec3(input.x, 0.0f, input.y) * maxSpeed;
}

void PlayerMovement::FixedUpdate() {
    if (!body) return;
    velocity = body->velocity;
    if (groundContactCount == 0) {
        // With no ground the movement plane is horizontal.
        contactNormal = Up;
    } else if (groundContactCount > 1) {
        // Several normals were summed, so the sum is brought back to unit length for the
        // projections.
        contactNormal = glm::normalize(contactNormal);
    }
    AdjustVelocity();
    body->velocity = velocity;
    GetTransform().LookAt(GetTransform().Position() + velocity);
    if (Animator* animator = GetComponent<Animator>())
        animator->SetFloat(RunParameter, glm::length(velocity));
    groundContactCount = 0;
    contactNormal = glm::vec3(0.0f);
}

void PlayerMovement::AdjustVelocity() {
    const glm::vec3 xAxis = ProjectOnContactPlane(Right, contactNormal);
    const glm::vec3 zAxis = ProjectOnContactPlane(Forward, contactNormal);
    const float currentX = glm::dot(velocity, xAxis);
    const float currentZ = glm::dot(velocity, zAxis);
    const float acceleration = OnGround() ? maxAcceleration : maxAirAcceleration;
    // An acceleration of 10 over a 0.02 s step allows a change of 0.2 along each axis.
    const float maxChange = acceleration * GetTime().deltaTime;
    const float newX = MoveTowards(currentX, desiredVelocity.x, maxChange);
    const float newZ = MoveTowards(currentZ, desiredVelocity.z, maxChange);
    // Both axes lie in the contact plane, so speed along the normal, such as falling while in the
    // air, is left unchanged.
    velocity += xAxis * (newX - currentX) + zAxis * (newZ - currentZ);
}

void PlayerMovement::OnCollisionEnter(const Collision& collision) {
    EvaluateCollision(collision);
}

void PlayerMovement::OnCollisionStay(const Collision& collision) {
    EvaluateCollision(collision);
}

void PlayerMovement::EvaluateCollision(const Collision& collision) {
    for (const ContactPoint& contact : collision.contacts) {
        if (contact.normal.y >= minGroundDotProduct) {
            ++groundContactCount;
            contactNormal += contact.normal;
        }
    }
}

} // namespace pombel
