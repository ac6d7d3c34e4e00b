/*
 * Builds a small showcase scene and the components that keep it moving without a player. The
 * builder registers the templates, lays out the ground and its navigation mesh, and then places
 * three fighters and the monsters. The runner steers its body from the animation's own movement,
 * while the monsters take their movement from navigation agents and feed the speed back into the
 * animation. All of it reads one constant data block, so numbers are tuned in a single place.
 */
#include "scenes/prefabs/AnimDemo.h"

#include "game/common/GameTags.h"
#include "scenes/arena/ArenaScenery.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/fighters/ModelTint.h"
#include "scenes/common/MainCamera.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

// Everything the demo shows, in one place; the meadow itself is the arena
// scenery's, with the props where walkers have room to pass.
struct AnimDemoData {
    glm::vec3 cameraPosition{0.0f, 14.0f, -9.0f};
    glm::vec3 cameraTarget{0.0f, 0.0f, 0.8f};
    float fieldOfView = 55.0f;

    std::vector<glm::vec3> trees{
        {-7.0f, 0, 3.5f}, {6.5f, 0, 5.0f}, {-4.5f, 0, 8.0f}, {8.0f, 0, -1.5f}, {-8.0f, 0, -2.5f}};
    std::vector<glm::vec3> rocks{{3.5f, 0, 8.0f}, {-6.0f, 0, 6.0f}, {5.0f, 0, -5.5f}};

    // The runner: a sword fighter circling the middle, swinging all the way.
    glm::vec3 runnerStart{0.0f, 0.0f, -4.0f};
    // The runner's start at z = -4 lies on this circle round the origin. A different radius needs
    // a matching start, or the circle's middle moves away from the origin.
    float circleRadius = 4.0f;
    float runAmount = 0.75f; // "Forward"
    float forwardDamp = 0.1f;
    glm::vec4 runnerTint{0.98f, 0.42f, 0.30f, 1.0f};

    // Two fighters standing by: dual daggers swinging, and one stunned.
    glm::vec3 dualPosition{-2.2f, 0.0f, 1.3f};
    float dualYaw = 200.0f;
    glm::vec4 dualTint{0.35f, 0.62f, 0.98f, 1.0f};
    glm::vec3 stunnedPosition{2.4f, 0.0f, 0.8f};
    float stunnedYaw = 160.0f;
    glm::vec4 stunnedTint{0.62f, 0.40f, 0.90f, 1.0f};

    // Monsters wander round where they were placed.
    struct Wanderer {
        const char* id;
        glm::vec3 home;
    };
    std::vector<Wanderer> monsters{
        {PrefabId::Slime, {1.5f, 0, 3.5f}},  {PrefabId::Slime, {-3.0f, 0, -2.0f}},
        {PrefabId::Slime, {4.5f, 0, 1.0f}},  {PrefabId::Slime, {-1.0f, 0, 6.0f}},
        {PrefabId::Slime, {2.0f, 0, -3.0f}}, {PrefabId::Ghost, {-5.0f, 0, 1.0f}},
        {PrefabId::Ghost, {5.5f, 0, 4.0f}},  {PrefabId::Egglet, {-2.0f, 0, 3.5f}},
        {PrefabId::Egglet, {3.0f, 0, 6.0f}}};
    float wanderRadius = 3.0f;
    float arrivedDistance = 0.1f;
    float respawnRadius = 8.0f; // a popped monster comes back this far from the middle at most
    uint64_t seed = 11;
};

// Read by the components at run time as well as by the builder.
const AnimDemoData Data;

// On the runner's model: the animation's movement becomes the body's
// velocity, as the player's mover does, and each step turns the runner as
// much as keeps it on its circle.
class DemoRunner : public Component, public AnimatorMoveReceiver {
public:
    void Start() override {
        // The animator sits on this same object and the body on a parent, since the model is a
        // child of the fighter's root. The body is tested before use later on; the animator is
        // required.
        animator = GetComponent<Animator>();
        body = Object().GetComponentInParent<Rigidbody>();
        // Layer 1 carries the swing over the run on the base layer; it is given full weight so
        // that the swing shows.
        animator->SetLayerWeight(1, 1.0f);
        animator->Play("Attack", 1, 1.0f);
    }
    void Update() override {
        animator->SetFloat("Forward", Data.runAmount, Data.forwardDamp, GetTime().deltaTime);
    }
    void OnAnimatorMove(Animator& a) override {
        const float dt = GetTime().deltaTime;
        // A frame without time would divide by zero below.
        if (dt <= 0.0f || !body) return;
        const glm::vec3 move = a.DeltaPosition();
        // Distance over time gives the speed that covers the animation's step: 0.05 units in 0.02
        // seconds becomes 2.5 units per second. The vertical velocity is left as it was.
        body->velocity = {move.x / dt, body->velocity.y, move.z / dt};
        Transform& root = body->GetTransform();
        // An arc's length over its radius is the angle in radians: a step of 0.1 on a radius of 4
        // turns 0.025, about 1.4 degrees. Because it follows the distance and not the time, the
        // circle holds at any frame rate or running speed.
        const float turn = glm::length(glm::vec2(move.x, move.z)) / Data.circleRadius;
        // Negative because the runner starts at the near side facing +x, with the middle on its
        // left. The body's root is turned, and the model goes with it.
        root.Rotate({0.0f, -glm::degrees(turn), 0.0f}, Space::World);
    }

private:
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
};

// Swings on the spot forever (the dual-wield stand-in).
class DemoSwinger : public Component {
public:
    void Start() override {
        Animator* animator = GetComponent<Animator>();
        animator->SetLayerWeight(1, 1.0f);
        animator->Play("Attack", 1, 0.0f);
    }
};

// Wanders round its home on the navigation mesh, feeding the walk; a blade
// pops it and it comes back somewhere else.
class DemoWander : public Component {
public:
    // The effect belongs to another object and is shared by all the monsters; null means pops
    // without a puff.
    explicit DemoWander(ParticleEffect* puff) : puff(puff) {}

    void Start() override {
        // The agent and the animator must be on the monster's template, as they are used untested;
        // the body may be absent.
        agent = GetComponent<NavAgent>();
        animator = GetComponent<Animator>();
        body = GetComponent<Rigidbody>();
        home = GetTransform().Position();
        Pick();
    }
    void Update() override {
        // Clears whatever contacts have left in the body, so that the agent alone moves the
        // monster.
        if (body) body->velocity = glm::vec3(0.0f);
        if (agent->RemainingDistance() < Data.arrivedDistance) Pick();
        const float dt = GetTime().deltaTime;
        const glm::vec3 velocity = agent->Velocity();
        const float speed = glm::length(velocity);
        const glm::vec3 local = GetTransform().InverseTransformDirection(velocity);
        // The sideways share of the velocity, from -1 to 1: moving at speed 2 with 1 of it to the
        // right gives 0.5. Standing still gives 0 instead of a division by zero.
        const float turn = speed > 0.0f ? local.x / speed : 0.0f;
        animator->SetFloat("Forward", speed, Data.forwardDamp, dt);
        animator->SetFloat("Turn", turn, Data.forwardDamp, dt);
    }
    void OnTriggerEnter(Collider& other) override {
        if (!other.Object().CompareTag(Tags::Weapon)) return;
        if (puff) {
            // Placed before the warp below, while the monster is still where it was hit.
            puff->GetTransform().SetPosition(GetTransform().Position());
            puff->Play();
        }
        // A point in the unit circle scaled to the radius: (0.5, -0.25) becomes (4, 0, -2), with
        // the circle's y used as z.
        const glm::vec2 spot = GetWorld().random.InsideUnitCircle() * Data.respawnRadius;
        // Home moves along, so from now on the monster wanders round the new place and does not
        // walk back to the old one.
        home = {spot.x, 0.0f, spot.y};
        agent->Warp(home);
        Pick();
    }

private:
    // Aims at a random point within wanderRadius of home. Called at the start, on every arrival
    // and after a warp, so the agent gets a new goal as soon as it is done with the last.
    void Pick() {
        const glm::vec2 c = GetWorld().random.InsideUnitCircle() * Data.wanderRadius;
        agent->SetDestination(home + glm::vec3(c.x, 0.0f, c.y));
    }

    ParticleEffect* puff;
    NavAgent* agent = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    glm::vec3 home{0.0f};
};

ArenaSceneryDef Scenery() {
    ArenaSceneryDef def;
    def.trees = Data.trees;
    def.rocks = Data.rocks;
    // The definition's own bushes are removed; its other defaults, apart from trees and rocks,
    // stay.
    def.bushes.clear();
    return def;
}

void BuildEnvironment(Scene& scene) {
    World& world = scene.GetWorld();
    const ArenaSceneryDef scenery = Scenery();
    ApplyArenaAir(world, scenery);

    AddMainCamera(scene, Data.cameraPosition, Data.cameraTarget, Data.fieldOfView);

    // The mesh is built from the scenery's result before any monster is placed, because their
    // agents need it to find a way.
    Navigation(world).Build(BuildArenaScenery(scene, scenery));
}

// Puts a model on a bare body from the template. The model's object carries the agreed part name,
// which is how the builder finds it again to add the demo components.
Ref<SceneObject> AddFighter(World& world, glm::vec3 position, float yaw, glm::vec4 tint,
                            const char* controller) {
    const Ref<SceneObject> fighter = Prefabs(world).Instantiate(
        world, PrefabId::FighterBody, position, Transform::FromEuler({0.0f, yaw, 0.0f}));
    SceneObject& model = world.CreateObject(FighterPart::Model, &fighter->GetTransform());
    BuildFighterModel(model, {.tint = tint, .controller = controller});
    return fighter;
}

// Searches the fighter's tree from the root down, parents before children, and hangs the weapon on
// the first object with the point's name. Without such an object nothing is hung. The model must
// already be built, since the points sit on its bones.
void Hang(World& world, SceneObject& fighter, const char* point, const char* weapon) {
    std::vector<Transform*> found;
    const std::function<void(Transform&)> search = [&](Transform& t) {
        if (t.Object().Name() == point) found.push_back(&t);
        for (Transform* child : t.Children())
            search(*child);
    };
    search(fighter.GetTransform());
    if (!found.empty()) Prefabs(world).Instantiate(world, weapon, found.front());
}

} // namespace

void BuildAnimDemoScene(Scene& scene) {
    World& world = scene.GetWorld();
    World::BuildScope build(world);
    // Comes before the first fighter, which is made from a registered template.
    RegisterPrefabs(world);
    // A fixed seed starts the random sequence at the same place each time the scene is built.
    world.random.Seed(Data.seed);
    BuildEnvironment(scene);

    const Ref<SceneObject> runner =
        AddFighter(world, Data.runnerStart, 90.0f, Data.runnerTint, ControllerName::Fighter1H);
    Hang(world, *runner, "RightHand", PrefabId::Sword);
    // Goes on the model and not the root, because it needs the animator beside it.
    runner->GetTransform().Find(FighterPart::Model)->Object().AddComponent<DemoRunner>();

    const Ref<SceneObject> dual = AddFighter(world, Data.dualPosition, Data.dualYaw, Data.dualTint,
                                             ControllerName::FighterDualWield);
    Hang(world, *dual, "RightHand", PrefabId::Dagger);
    Hang(world, *dual, "LeftHand", PrefabId::Dagger);
    dual->GetTransform().Find(FighterPart::Model)->Object().AddComponent<DemoSwinger>();

    const Ref<SceneObject> stunned = AddFighter(world, Data.stunnedPosition, Data.stunnedYaw,
                                                Data.stunnedTint, ControllerName::Fighter1H);
    Hang(world, *stunned, "RightHand", PrefabId::Hammer);
    Transform& stunnedModel = *stunned->GetTransform().Find(FighterPart::Model);
    stunnedModel.Object().GetComponent<Animator>()->SetBool("Stunned", true);
    // The template's shield starts switched off.
    stunned->GetTransform().Find(FighterPart::Shield)->Object().SetActive(true);
    // The stars' settings wait for a call to play; here they should start by themselves when the
    // scene wakes, so the flag is changed during the build.
    if (auto* stars = stunned->GetComponentInChildren<ParticleEffect>())
        stars->settings.playOnAwake = true;

    // One effect for all the monsters: each pop moves it to its own spot and plays it again.
    SceneObject& puffObject = scene.CreateObject("Puff");
    ParticleEffect& puff = puffObject.AddComponent<ParticleEffect>(DeathPuffSettings());

    for (const auto& m : Data.monsters) {
        const float facing = world.random.Range(0.0f, 360.0f);
        const Ref<SceneObject> monster = Prefabs(world).Instantiate(
            world, m.id, m.home, Transform::FromEuler({0.0f, facing, 0.0f}));
        if (monster) monster->AddComponent<DemoWander>(&puff);
    }
}

} // namespace pombel
