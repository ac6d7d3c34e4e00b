#include "engine/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"

namespace pombel {
namespace {

// Below the crowd's corridor capacity (256), which must stay larger.
constexpr int MaxCorridorPolygons = 255;
// Crowd steering ranges, in agent radii. Neighbours are looked for this far
// off: Detour gathers every agent of the grid cells the range touches and
// weeds out repeats pairwise, keeping the first 32, so a wide range costs
// the square of the crowd's density and, in a dense crowd, picks its six
// neighbours from whichever cells it read first rather than the nearest.
// Four radii keeps the gathering small at a round's density and still sees
// an agent coming within a second at walking speed.
constexpr float CollisionQueryRangeRadii = 4.0f;
constexpr float PathOptimizationRangeRadii = 30.0f;
constexpr float SeparationWeight = 2.0f;
// Velocity sampling of the avoidance: a middle setting that stays cheap
// with hundreds of agents.
constexpr unsigned char AvoidanceDivisions = 5;
constexpr unsigned char AvoidanceRings = 2;
constexpr unsigned char AvoidanceDepth = 2;
// Seconds ahead the avoidance looks for what it would run into. The crowd's
// own 2.5 s brakes agents heading for a destination on the mesh's edge from
// metres away; the mesh already keeps them off the walls.
constexpr float AvoidanceHorizon = 1.0f;
// An agent slower than this keeps its heading.
constexpr float MinTurnSpeed = 0.01f;
// Within this many radii of the end of its path (where the crowd starts to
// slow it) an agent stops sampling avoidance velocities: near a wall they
// would only hold it back from a destination at the mesh's edge.
constexpr float FinalApproachRadii = 2.0f;

float* Floats(glm::vec3& v) {
    return &v.x;
}

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance to the end of the path along the crowd's next corners; infinite
// while the end is beyond them.
float DistanceToEnd(const dtCrowdAgent& a) {
    if (a.ncorners == 0 || !(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) return INFINITY;
    float distance = 0.0f;
    const float* from = a.npos;
    for (int i = 0; i < a.ncorners; ++i) {
        distance += dtVdist2D(from, &a.cornerVerts[i * 3]);
        from = &a.cornerVerts[i * 3];
    }
    return distance;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange &&
           a.separationWeight == b.separationWeight && a.updateFlags == b.updateFlags &&
           a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}

} // namespace

NavigationSystem::NavigationSystem(NavigationSettings navigationSettings)
    : settings(navigationSettings), mesh(std::make_unique<NavMesh>()) {}

NavigationSystem::~NavigationSystem() {
    for (NavAgent* agent : agents) {
        Unplace(*agent);
        agent->navigation = nullptr;
    }
    agents.clear();
    DestroyCrowd();
}

NavigationSystem& Navigation(World& world) {
    return world.GetOrAddSystem<NavigationSystem>();
}

// ---------------------------------------------------------------- the mesh

bool NavigationSystem::Build(const NavMeshDef& def) {
    auto fresh = std::make_unique<NavMesh>();
    if (!fresh->Create(def)) return false;

    struct Saved {
        NavAgent* agent;
        bool hadDestination;
        glm::vec3 destination;
    };
    std::vector<Saved> saved;
    for (NavAgent* agent : agents) {
        saved.push_back({agent, agent->hasDestination, agent->destination});
        Unplace(*agent);
    }
    DestroyCrowd();
    mesh = std::move(fresh);
    CreateCrowd();
    for (const Saved& s : saved) {
        s.agent->hasDestination = false;
        if (Place(*s.agent) && s.hadDestination) SetDestination(*s.agent, s.destination);
    }
    ++pathStamp;
    return true;
}

void NavigationSystem::Clear() {
    for (NavAgent* agent : agents)
        Unplace(*agent);
    DestroyCrowd();
    mesh->Destroy();
}

dtCrowd* NavigationSystem::MakeCrowd(int agentCapacity) const {
    dtCrowd* made = dtAllocCrowd();
    if (!made || !made->init(agentCapacity, settings.maxAgentRadius, mesh->Detour())) {
        Log::Error("Navigation: could not make a crowd of {} agents", agentCapacity);
        dtFreeCrowd(made);
        return nullptr;
    }
    made->getEditableFilter(0)->setIncludeFlags(NavMesh::WalkableFlag);
    dtObstacleAvoidanceParams avoidance = *made->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = AvoidanceDivisions;
    avoidance.adaptiveRings = AvoidanceRings;
    avoidance.adaptiveDepth = AvoidanceDepth;
    avoidance.horizTime = AvoidanceHorizon;
    made->setObstacleAvoidanceParams(0, &avoidance);
    return made;
}

bool NavigationSystem::CreateCrowd() {
    const int wanted =
        std::clamp(std::max(capacity, settings.initialAgents), 1, std::max(settings.maxAgents, 1));
    crowd = MakeCrowd(wanted);
    capacity = crowd ? wanted : 0;
    return crowd != nullptr;
}

void NavigationSystem::DestroyCrowd() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
}

// Detour cannot resize a crowd: a bigger one takes its place and every
// agent moves over as it was (position, velocity, path, target), in the
// order the agents joined. Only the walls each agent keeps track of are
// gathered anew, on the next update.
bool NavigationSystem::GrowCrowd() {
    if (!crowd || capacity >= settings.maxAgents) return false;
    const int bigger = std::min(capacity * 2, settings.maxAgents);
    dtCrowd* fresh = MakeCrowd(bigger);
    if (!fresh) return false;
    for (NavAgent* agent : agents) {
        if (agent->crowdIndex < 0) continue;
        const dtCrowdAgent& from = *crowd->getAgent(agent->crowdIndex);
        const int index = fresh->addAgent(from.npos, &from.params);
        if (index < 0) { // cannot happen with the room made above; guard anyway
            agent->crowdIndex = -1;
            continue;
        }
        dtCrowdAgent& to = *fresh->getEditableAgent(index);
        to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                from.corridor.getPathCount());
        to.state = from.state;
        to.partial = from.partial;
        to.topologyOptTime = from.topologyOptTime;
        to.desiredSpeed = from.desiredSpeed;
        dtVcopy(to.npos, from.npos);
        dtVcopy(to.disp, from.disp);
        dtVcopy(to.dvel, from.dvel);
        dtVcopy(to.nvel, from.nvel);
        dtVcopy(to.vel, from.vel);
        std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), to.cornerVerts);
        std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), to.cornerFlags);
        std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), to.cornerPolys);
        to.ncorners = from.ncorners;
        to.targetState = from.targetState;
        to.targetRef = from.targetRef;
        dtVcopy(to.targetPos, from.targetPos);
        to.targetReplan = from.targetReplan;
        to.targetReplanTime = from.targetReplanTime;
        // The old crowd's path queue goes with it: a search it was running
        // is asked for again.
        to.targetPathqRef = DT_PATHQ_INVALID;
        if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
        agent->crowdIndex = index;
    }
    dtFreeCrowd(crowd);
    crowd = fresh;
    capacity = bigger;
    ++pathStamp;
    return true;
}

std::optional<NavMeshPoint> NavigationSystem::Snap(glm::vec3 position) const {
    glm::vec3 extents = settings.snapHalfExtents;
    while (true) {
        if (auto found = mesh->NearestPolygon(position, extents)) return found;
        if (extents.x >= settings.maxSnapDistance) return std::nullopt;
        extents.x = std::min(extents.x * 2.0f, settings.maxSnapDistance);
        extents.z = std::min(extents.z * 2.0f, settings.maxSnapDistance);
    }
}

std::optional<glm::vec3> NavigationSystem::SnapToMesh(glm::vec3 position) const {
    const auto snapped = Snap(position);
    if (!snapped) return std::nullopt;
    return snapped->position;
}

// ---------------------------------------------------------------- agents

void NavigationSystem::Register(NavAgent& agent) {
    if (agent.navigation) return;
    agent.navigation = this;
    agents.push_back(&agent);
    if (crowd) Place(agent);
}

void NavigationSystem::Unregister(NavAgent& agent) {
    if (agent.navigation != this) return;
    Unplace(agent);
    std::erase(agents, &agent);
    agent.navigation = nullptr;
}

bool NavigationSystem::Place(NavAgent& agent) {
    if (!crowd || agent.crowdIndex >= 0) return agent.crowdIndex >= 0;
    Transform& transform = agent.GetTransform();
    const glm::vec3 standing = transform.Position() - glm::vec3(0.0f, agent.baseOffset, 0.0f);
    const auto snapped = Snap(standing);
    if (!snapped) {
        Log::Warning("{} is nowhere near the navigation mesh; it stays off it", agent.ToString());
        return false;
    }
    glm::vec3 nearest = snapped->position;
    if (agent.radius > settings.maxAgentRadius) {
        Log::Warning("{} has radius {}, above the crowd's {}; it walks as {}", agent.ToString(),
                     agent.radius, settings.maxAgentRadius, settings.maxAgentRadius);
    }
    const dtCrowdAgentParams params = ParamsFor(agent, {.halted = agent.stopped});
    int index = crowd->addAgent(Floats(nearest), &params);
    if (index < 0 && GrowCrowd()) index = crowd->addAgent(Floats(nearest), &params);
    if (index < 0) {
        Log::Error("Navigation crowd is full ({} agents); {} cannot walk", capacity,
                   agent.ToString());
        return false;
    }
    agent.crowdIndex = index;
    agent.warnedOffMesh = false;
    agent.cachedAt = 0;
    agent.cornersFollowPath = false;
    if (agent.updatePosition)
        transform.SetPosition(nearest + glm::vec3(0.0f, agent.baseOffset, 0.0f));
    return true;
}

void NavigationSystem::Unplace(NavAgent& agent) {
    if (agent.crowdIndex < 0) return;
    if (crowd) crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.cachedAt = 0;
    agent.cornersFollowPath = false;
}

dtCrowdAgentParams NavigationSystem::ParamsFor(const NavAgent& agent, Steering steering) const {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent.radius, 0.0f, settings.maxAgentRadius);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = steering.halted ? 0.0f : std::max(agent.speed, 0.0f);
    p.collisionQueryRange = std::max(p.radius, 0.01f) * CollisionQueryRangeRadii;
    p.pathOptimizationRange = std::max(p.radius, 0.01f) * PathOptimizationRangeRadii;
    p.separationWeight = SeparationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    // The crowd looks for a shortcut past the next corner every update; when
    // the next corner is the end the way there is straight already.
    if (steering.turnAhead) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    // Halted agents sample no velocities: there is no speed to share out.
    if (agent.avoidOthers && !steering.halted) {
        p.updateFlags |= DT_CROWD_SEPARATION;
        // Nothing near, nothing to avoid: the sampling would only round the
        // agent's velocity to its pattern.
        if (!steering.finalApproach && steering.somethingNear)
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(&agent);
    return p;
}

NavigationSystem::Steering NavigationSystem::SteeringOf(const NavAgent& agent) const {
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowdIndex);
    const bool moving = a.targetState == DT_CROWDAGENT_TARGET_VALID;
    const float toEnd = moving ? DistanceToEnd(a) : INFINITY;
    // Corners from before the path was last set say nothing about it.
    const bool endIsNext =
        agent.cornersFollowPath && a.ncorners > 0 && (a.cornerFlags[0] & DT_STRAIGHTPATH_END);
    return {.halted = agent.stopped || toEnd <= agent.stoppingDistance,
            .finalApproach = toEnd <= FinalApproachRadii * agent.radius,
            .turnAhead = !endIsNext,
            .somethingNear = a.nneis > 0 || a.boundary.getSegmentCount() > 0};
}

void NavigationSystem::ApplyParams(NavAgent& agent) {
    const dtCrowdAgentParams wanted = ParamsFor(agent, SteeringOf(agent));
    if (!SameParams(crowd->getAgent(agent.crowdIndex)->params, wanted))
        crowd->updateAgentParameters(agent.crowdIndex, &wanted);
}

void NavigationSystem::Update(World& world) {
    const float dt = world.time.deltaTime;
    if (!crowd || dt <= 0.0f) return;
    for (NavAgent* agent : agents) {
        if (agent->crowdIndex >= 0) ApplyParams(*agent);
    }
    crowd->update(dt, nullptr);
    ++pathStamp;
    for (NavAgent* agent : agents) {
        if (agent->crowdIndex < 0) continue;
        agent->cornersFollowPath = true;
        MoveObject(*agent, dt);
    }
}

void NavigationSystem::MoveObject(NavAgent& agent, float dt) {
    const dtCrowdAgent* a = crowd->getAgent(agent.crowdIndex);
    Transform& transform = agent.GetTransform();
    if (agent.updatePosition) {
        transform.SetPosition(ToVec(a->npos) + glm::vec3(0.0f, agent.baseOffset, 0.0f));
    }
    const glm::vec2 heading{a->vel[0], a->vel[2]};
    if (!agent.updateRotation || glm::length(heading) < MinTurnSpeed) return;
    const glm::vec3 forward = transform.Forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(heading.x, heading.y);
    const float turn = std::remainder(wanted - current, glm::two_pi<float>());
    const float most = glm::radians(std::max(agent.angularSpeed, 0.0f)) * dt;
    const float yaw = current + std::clamp(turn, -most, most);
    transform.SetRotation(Transform::FromEuler({0.0f, glm::degrees(yaw), 0.0f}));
}

bool NavigationSystem::SetDestination(NavAgent& agent, glm::vec3 target) {
    if (!crowd || agent.crowdIndex < 0) {
        if (!agent.warnedOffMesh) {
            Log::Warning("{} cannot take a destination: it is not on a navigation mesh",
                         agent.ToString());
            agent.warnedOffMesh = true;
        }
        return false;
    }
    const auto snapped = Snap(target);
    if (!snapped) {
        Log::Warning("{}: no navigation mesh near the destination ({}, {}, {})", agent.ToString(),
                     target.x, target.y, target.z);
        return false;
    }
    glm::vec3 end = snapped->position;
    const dtPolyRef endRef = snapped->polygon;
    dtCrowdAgent* a = crowd->getEditableAgent(agent.crowdIndex);
    const dtPolyRef startRef = a->corridor.getFirstPoly();
    dtPolyRef path[MaxCorridorPolygons];
    int count = 0;
    const dtNavMeshQuery& query = *mesh->Query();
    ++pathsPlanned;
    if (!startRef ||
        dtStatusFailed(query.findPath(startRef, endRef, a->npos, Floats(end), &mesh->Filter(), path,
                                      &count, MaxCorridorPolygons)) ||
        count == 0) {
        return false;
    }
    // As the crowd does once a path comes back: the corridor leads to the
    // target, or into the last polygon reached when it cannot get there.
    glm::vec3 corridorEnd = end;
    const bool partial = path[count - 1] != endRef;
    if (partial)
        query.closestPointOnPoly(path[count - 1], Floats(end), Floats(corridorEnd), nullptr);
    // The walls the crowd keeps round the agent depend on where it stands,
    // not on where it goes: the crowd gathers them again once it has moved
    // a quarter of its collision range, or a wall's polygon is gone.
    a->corridor.setCorridor(Floats(corridorEnd), path, count);
    a->partial = partial;
    a->targetRef = endRef;
    a->targetPos[0] = end.x;
    a->targetPos[1] = end.y;
    a->targetPos[2] = end.z;
    a->targetPathqRef = DT_PATHQ_INVALID;
    a->targetReplan = false;
    a->targetReplanTime = 0.0f;
    a->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent.hasDestination = true;
    agent.destination = end;
    agent.plannedTo = end;
    agent.cachedAt = 0;
    agent.cornersFollowPath = false;
    return true;
}

bool NavigationSystem::MoveDestination(NavAgent& agent, glm::vec3 target) {
    if (CanSlide(agent, target) && SlideDestination(agent, target)) return true;
    return SetDestination(agent, target);
}

// Only a whole path the crowd is following slides: one still to be planned,
// or one leading only part of the way, is planned anew.
bool NavigationSystem::CanSlide(const NavAgent& agent, glm::vec3 target) const {
    if (!agent.hasDestination || !HasPath(agent)) return false;
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowdIndex);
    return a.targetState == DT_CROWDAGENT_TARGET_VALID && !a.partial &&
           glm::distance(target, agent.plannedTo) <= settings.replanDistance;
}

// Moves the corridor's end along the surface from where it was to `target`,
// adding the polygons crossed to the path; false when that does not get to
// the target (the path is then planned anew over it).
bool NavigationSystem::SlideDestination(NavAgent& agent, glm::vec3 target) {
    dtCrowdAgent& a = *crowd->getEditableAgent(agent.crowdIndex);
    dtPathCorridor& corridor = a.corridor;
    if (!corridor.moveTargetPosition(Floats(target), mesh->Query(), &mesh->Filter())) return false;
    const glm::vec3 end = ToVec(corridor.getTarget());
    a.targetRef = corridor.getLastPoly();
    dtVcopy(a.targetPos, corridor.getTarget());
    agent.destination = end;
    agent.cachedAt = 0;
    agent.cornersFollowPath = false;
    float surface = end.y;
    mesh->Query()->getPolyHeight(a.targetRef, Floats(target), &surface);
    return glm::distance(end, target) <= settings.slideTolerance &&
           std::abs(surface - target.y) <= settings.slideTolerance;
}

void NavigationSystem::ResetPath(NavAgent& agent) {
    agent.hasDestination = false;
    agent.cachedAt = 0;
    agent.cornersFollowPath = false;
    if (crowd && agent.crowdIndex >= 0) crowd->resetMoveTarget(agent.crowdIndex);
}

bool NavigationSystem::HasPath(const NavAgent& agent) const {
    if (!crowd || agent.crowdIndex < 0) return false;
    const dtCrowdAgent* a = crowd->getAgent(agent.crowdIndex);
    return (a->targetState == DT_CROWDAGENT_TARGET_VALID || IsPending(a->targetState)) &&
           a->corridor.getPathCount() > 0;
}

bool NavigationSystem::PathPending(const NavAgent& agent) const {
    if (!crowd || agent.crowdIndex < 0) return false;
    return IsPending(crowd->getAgent(agent.crowdIndex)->targetState);
}

bool NavigationSystem::IsPathPartial(const NavAgent& agent) const {
    return HasPath(agent) && crowd->getAgent(agent.crowdIndex)->partial;
}

float NavigationSystem::RemainingDistance(const NavAgent& agent) const {
    if (!HasPath(agent)) return 0.0f;
    if (agent.cachedAt == pathStamp) return agent.cachedRemaining;
    const dtCrowdAgent* a = crowd->getAgent(agent.crowdIndex);
    // The corners the crowd steered by in its last update are the path's
    // first few, pulled from where the agent stood before that step; when
    // they reach the end (most paths of a few metres) they give the distance
    // without pulling the whole path again.
    float remaining = INFINITY;
    if (agent.cornersFollowPath && a->targetState == DT_CROWDAGENT_TARGET_VALID)
        remaining = DistanceToEnd(*a);
    if (remaining == INFINITY) {
        const dtPathCorridor& corridor = a->corridor;
        remaining = mesh->PathLength(ToVec(a->npos), ToVec(corridor.getTarget()),
                                     corridor.getPath(), corridor.getPathCount());
    }
    agent.cachedRemaining = remaining;
    agent.cachedAt = pathStamp;
    return agent.cachedRemaining;
}

glm::vec3 NavigationSystem::Velocity(const NavAgent& agent) const {
    if (!crowd || agent.crowdIndex < 0) return glm::vec3(0.0f);
    return ToVec(crowd->getAgent(agent.crowdIndex)->vel);
}

void NavigationSystem::SetStopped(NavAgent& agent, bool value) {
    agent.stopped = value;
    if (!crowd || agent.crowdIndex < 0) return;
    if (value) {
        dtCrowdAgent* a = crowd->getEditableAgent(agent.crowdIndex);
        for (int i = 0; i < 3; ++i)
            a->vel[i] = a->nvel[i] = a->dvel[i] = 0.0f;
    }
    ApplyParams(agent);
}

bool NavigationSystem::Warp(NavAgent& agent, glm::vec3 position) {
    agent.hasDestination = false;
    if (!crowd) return false;
    Unplace(agent);
    agent.GetTransform().SetPosition(position + glm::vec3(0.0f, agent.baseOffset, 0.0f));
    return Place(agent);
}

} // namespace pombel
