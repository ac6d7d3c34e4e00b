/*
 * Hands an agent's calls to the world's navigation system, which holds the crowd and does the path
 * work. The navigation pointer is the switch: Register sets it on enable and Unregister clears it,
 * so while it is null, queries answer zero or false and new destinations are refused.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace pombel {

NavAgent::~NavAgent() {
    // OnDisable normally leaves the crowd; this covers a world torn down early.
    if (navigation) navigation->Unregister(*this);
}

void NavAgent::OnEnable() {
    // Creates the system if the world has none. Without a mesh the agent only joins the list, and
    // a later Build places it.
    Navigation(GetWorld()).Register(*this);
}

void NavAgent::OnDisable() {
    if (navigation) navigation->Unregister(*this);
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!navigation) {
        Log::Warning("{} cannot take a destination while disabled", ToString());
        return false;
    }
    return navigation->SetDestination(*this, target);
}

bool NavAgent::MoveDestination(glm::vec3 target) {
    if (!navigation) {
        Log::Warning("{} cannot take a destination while disabled", ToString());
        return false;
    }
    return navigation->MoveDestination(*this, target);
}

void NavAgent::ResetPath() {
    // Disabling keeps this flag, so clearing it here even while disabled stops a later Build from
    // planning to the old destination.
    hasDestination = false;
    if (navigation) navigation->ResetPath(*this);
}

float NavAgent::RemainingDistance() const {
    return navigation ? navigation->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavAgent::Velocity() const {
    return navigation ? navigation->Velocity(*this) : glm::vec3(0.0f);
}

void NavAgent::SetStopped(bool value) {
    if (navigation) {
        navigation->SetStopped(*this, value);
    } else {
        // Kept for the next enable, when Place reads it and adds the agent with a maximum speed of
        // 0.
        stopped = value;
    }
}

bool NavAgent::HasPath() const {
    return navigation && navigation->HasPath(*this);
}

bool NavAgent::PathPending() const {
    return navigation && navigation->PathPending(*this);
}

bool NavAgent::IsPathPartial() const {
    return navigation && navigation->IsPathPartial(*this);
}

bool NavAgent::Warp(glm::vec3 position) {
    if (!navigation) return false;
    return navigation->Warp(*this, position);
}

} // namespace pombel
