#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class Animator;
class NavAgent;
class Rigidbody;

// Life behind the menu, with no game in it: the monster walks to a point
// near where it was placed, stands a moment, and sets off again. Its
// animator's "Forward" and "Turn" follow the walk.
class BackdropWander : public Component {
public:
    float wanderRadius = 3.0f;
    float idleSecondsMin = 1.0f;
    float idleSecondsMax = 3.5f;

    void Start() override;
    void Update() override;

    bool IsIdle() const { return idleLeft > 0.0f; }

private:
    void Walk();

    NavAgent* agent = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    glm::vec3 home{0.0f};
    float idleLeft = 0.0f;
};

} // namespace pombel
