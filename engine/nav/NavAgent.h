#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class NavigationSystem;

// Walks its object over the world's navigation mesh, as one agent of the
// navigation system's crowd. The agent owns the object's position while it
// is on the mesh (move it with Warp); a Rigidbody on the object follows at
// the next physics step. The settings below may change at any time and
// take effect on the next frame.
class NavAgent : public Component {
public:
    ~NavAgent() override;

    float speed = 3.5f;            // world units per second
    float acceleration = 8.0f;     // world units per second squared
    float angularSpeed = 120.0f;   // degrees per second the object turns towards its velocity
    float stoppingDistance = 0.0f; // slows to a halt this far from the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f; // the object stands this far above the mesh
    bool avoidOthers = true; // steer round other agents
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path to the point of the mesh nearest `target` (a point off
    // the mesh is brought onto it). False, with the old path kept, when the
    // agent is not on a mesh or no point of the mesh is near enough.
    bool SetDestination(glm::vec3 target);
    // For a destination on the move (a chased target): slides the end of
    // the path to `target` along the mesh, which costs next to nothing, and
    // plans anew as SetDestination does when the agent has no whole path
    // to slide, the target went farther than the navigation's replan
    // distance from where the path was planned to, or the slide could not
    // get there. False, with the old path kept, as for SetDestination.
    bool MoveDestination(glm::vec3 target);
    void ResetPath();
    // The destination as brought onto the mesh.
    glm::vec3 Destination() const { return destination; }
    // Along the path, not as the crow flies; 0 without a path.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;

    // Stopped agents halt at once and keep their path; resuming goes on
    // along it.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);

    bool HasPath() const;
    bool PathPending() const;
    // True when the path leads only as near to the destination as the mesh goes.
    bool IsPathPartial() const;
    bool IsOnNavMesh() const { return crowdIndex >= 0; }

    // Moves the agent to the mesh point nearest `position` and drops its path.
    bool Warp(glm::vec3 position);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class NavigationSystem;
    NavigationSystem* navigation = nullptr;
    int crowdIndex = -1;
    bool stopped = false;
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    glm::vec3 plannedTo{0.0f}; // the destination of the last full path search
    bool warnedOffMesh = false;
    mutable float cachedRemaining = 0.0f;
    mutable uint64_t cachedAt = 0;  // the system's path stamp the cache belongs to
    bool cornersFollowPath = false; // the crowd steered along the current path since it was set
};

} // namespace pombel
