#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace pombel {

class NavAgent;
class Random;
class World;

struct NavigationSettings {
    // The crowd starts with room for this many agents (a round: the pool of
    // 50 monsters, up to 5 bots and the player, with headroom), so that an
    // empty or small crowd costs next to nothing, and doubles when more
    // join, up to maxAgents.
    int initialAgents = 64;
    int maxAgents = 1024;
    // The largest agent radius; larger agents walk as this. The crowd's
    // neighbour grid has cells three times this wide: the nearer this is to
    // the agents' radius, the fewer agents each neighbour search reads.
    float maxAgentRadius = 1.0f;
    // Agents and destinations are brought onto the mesh from this close,
    // searching twice as far each time up to maxSnapDistance.
    glm::vec3 snapHalfExtents{1.0f, 4.0f, 1.0f};
    float maxSnapDistance = 64.0f;
    // A destination on the move (MoveDestination) slides the end of the path
    // along the mesh rather than being planned anew, until it is this far
    // from where the path was last planned to: a slid path follows the
    // target's own steps, and over a few metres it can drift from the
    // shortest way round the arena's props. A monster walks it in about a
    // second, so a chasing bot plans about once a second instead of every
    // frame.
    float replanDistance = 2.0f;
    // A slide ending farther than this from the target (a wall in the way,
    // or a target above or below the surface) plans the path anew.
    float slideTolerance = 0.05f;
};

// The world's navigation: the arena's mesh and a DetourCrowd moving every
// NavAgent over it. The mesh is built from the arena at scene load (Build)
// and rebuilt only when asked. Each frame, after the components' Update,
// the crowd advances by the scaled frame time (so nothing walks at time
// scale 0) and the agents move their objects.
//
// Paths are planned at once when a destination is set (no waiting a frame),
// straight into the agent's corridor; the crowd re-plans by itself only if
// the corridor breaks. A destination that moves a little is slid along the
// mesh instead (MoveDestination). Remaining distance is measured along the
// corridor.
class NavigationSystem : public System {
public:
    explicit NavigationSystem(NavigationSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Builds the mesh; agents are placed on it anew and keep their
    // destinations. A failed build logs why and keeps the old mesh.
    bool Build(const NavMeshDef& def);
    void Clear();
    bool HasMesh() const { return mesh->IsValid(); }
    const NavMesh& Mesh() const { return *mesh; }
    const NavigationSettings& Settings() const { return settings; }

    // The mesh point nearest `position`, searching ever wider up to the
    // snap distance.
    std::optional<glm::vec3> SnapToMesh(glm::vec3 position) const;
    std::optional<glm::vec3> RandomPointInRadius(glm::vec3 center, float radius,
                                                 Random& random) const {
        return mesh->RandomPointInRadius(center, radius, random);
    }

    void Update(World& world) override;

    size_t AgentCount() const { return agents.size(); }
    // Full path searches made for destinations so far (slides not counted).
    uint64_t PathsPlanned() const { return pathsPlanned; }
    // Agents the crowd has room for now.
    int CrowdCapacity() const { return crowd ? capacity : 0; }

    // Agents call these when enabled and disabled.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);

private:
    friend class NavAgent;

    dtCrowd* MakeCrowd(int agentCapacity) const;
    bool CreateCrowd();
    void DestroyCrowd();
    bool GrowCrowd();
    bool Place(NavAgent& agent);
    void Unplace(NavAgent& agent);
    void ApplyParams(NavAgent& agent);
    // What the crowd's last update saw round an agent, choosing the work
    // its next update does for it.
    struct Steering {
        bool halted = false;        // stopped, or within its stopping distance
        bool finalApproach = false; // near the end of its path
        bool turnAhead = true;      // a corner before the end, which a shortcut may skip
        bool somethingNear = true;  // other agents or walls within its collision range
    };
    Steering SteeringOf(const NavAgent& agent) const;
    dtCrowdAgentParams ParamsFor(const NavAgent& agent, Steering steering) const;
    std::optional<NavMeshPoint> Snap(glm::vec3 position) const;
    void MoveObject(NavAgent& agent, float dt);

    bool SetDestination(NavAgent& agent, glm::vec3 target);
    bool MoveDestination(NavAgent& agent, glm::vec3 target);
    bool CanSlide(const NavAgent& agent, glm::vec3 target) const;
    bool SlideDestination(NavAgent& agent, glm::vec3 target);
    void ResetPath(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    glm::vec3 Velocity(const NavAgent& agent) const;
    void SetStopped(NavAgent& agent, bool value);
    bool HasPath(const NavAgent& agent) const;
    bool PathPending(const NavAgent& agent) const;
    bool IsPathPartial(const NavAgent& agent) const;
    bool Warp(NavAgent& agent, glm::vec3 position);

    NavigationSettings settings;
    std::unique_ptr<NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    int capacity = 0;              // of the crowd, grown as agents join
    std::vector<NavAgent*> agents; // registered, in order of joining
    uint64_t pathStamp = 1;        // rises whenever corridors may have changed
    uint64_t pathsPlanned = 0;
};

// The world's navigation, made on first use.
NavigationSystem& Navigation(World& world);

} // namespace pombel
