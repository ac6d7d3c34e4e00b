// Frame time in the real window: the demo scene, and the full arena of a
// running round (the Forest, 6 fighters, 50 monsters, 9 spinning power-ups
// and the round's overlay) at phone resolutions. Needs a display: run under
// xvfb-run -a -s "-screen 0 1280x2048x24", with LP_NUM_THREADS=4 to judge
// the software renderer as most machines have it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/AppOptions.h"
#include "app/RunSetup.h"
#include "bench/BenchWindow.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/CustomRenderPassFeature.h"
#include "engine/render/FrameScene.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/settings/ConfigService.h"
#include "game/arena/Spawner.h"
#include "scenes/DemoScene.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/round/MainScene.h"
#include "tests/support/BlurReaders.h"

namespace pombel {
namespace {

constexpr glm::ivec2 PhoneSize{1080, 1920};
// The world is stepped by this fixed amount whatever a frame costs to draw, so a slow renderer
// sees the same simulation as a fast one.
constexpr float FrameStep = 1.0f / 60.0f;
// Half a second of frames drawn before timing, so that work done on first use stays out of the
// figures.
constexpr int WarmUpFrames = 30;

// The arena's crowd, in one place.
struct ArenaBenchData {
    int fighters = 6;
    int monsters = 50;
    int powerUps = 9;
    float fighterRing = 4.5f;
    float monsterSpread = 9.0f; // monsters start inside this radius
    float wanderRadius = 3.0f;
    float arrivedDistance = 0.1f;
    float powerUpRing = 7.0f;
    float powerUpHeight = 0.6f;
    float powerUpSpin = 120.0f; // degrees per second
    float powerUpShadow = 0.3f;
    glm::vec4 powerUpColor{1.0f, 0.80f, 0.20f, 1.0f};
    glm::vec4 powerUpGem{0.40f, 0.85f, 1.0f, 1.0f};
    int countdownFrames = 5 * 60 + 30; // the round is running and the hints are gone
    uint64_t seed = 7;
};
const ArenaBenchData Data;

const char* const Weapons[] = {PrefabId::Sword, PrefabId::Axe, PrefabId::Hammer};
// Picked by i % 3, so 50 monsters make 17 slimes, 17 ghosts and 16 egglets.
const char* const Monsters[] = {PrefabId::Slime, PrefabId::Ghost, PrefabId::Egglet};

// Monsters walk about their home on the navigation mesh, as in a round.
class BenchWander : public Component {
public:
    // Pick comes last because it needs both the agent and the home position taken here.
    void Start() override {
        agent = GetComponent<NavAgent>();
        animator = GetComponent<Animator>();
        home = GetTransform().Position();
        Pick();
    }
    // A new destination is picked once less than 0.1 is left to go, so the monster keeps walking.
    // The animator gets the speed the agent really has, so the legs follow its slowing down and
    // turning.
    void Update() override {
        if (agent->RemainingDistance() < Data.arrivedDistance) Pick();
        const float speed = glm::length(agent->Velocity());
        animator->SetFloat("Forward", speed, 0.1f, GetTime().deltaTime);
    }

private:
    // The offset is added to home and not to the current position, so repeated picks cannot drift
    // across the arena. The circle's y becomes the world's z, and the height stays that of home.
    // The draw comes from the world's seeded generator, which keeps the walks repeatable.
    void Pick() {
        const glm::vec2 c = GetWorld().random.InsideUnitCircle() * Data.wanderRadius;
        agent->SetDestination(home + glm::vec3(c.x, 0.0f, c.y));
    }
    NavAgent* agent = nullptr;
    Animator* animator = nullptr;
    glm::vec3 home{0.0f};
};

class BenchSpin : public Component {
public:
    // At 120 degrees per second and 60 steps per second this turns 2 degrees a step, a full turn
    // in 180 frames.
    void Update() override {
        GetTransform().Rotate({0.0f, Data.powerUpSpin * GetTime().deltaTime, 0.0f});
    }
};

// The process id keeps benchmarks running side by side apart, and it gives the same path on each
// call, so the arena's destructor removes the folder its constructor named.
std::filesystem::path BenchDataDir() {
    return std::filesystem::temp_directory_path() /
           ("pombel-render-bench-" + std::to_string(::getpid()));
}

// Depth first, the root itself included: the first match in child order wins, and null comes back
// when no name matches.
Transform* FindDeep(Transform& root, std::string_view name) {
    if (root.Object().Name() == name) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// Spreads count places evenly, starting on the x axis. For radius 4.5 and 6 places, i = 1 is at 60
// degrees, about (2.25, 0, 3.90). The count must not be zero, as the angle is divided by it.
glm::vec3 OnRing(float radius, int i, int count) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

// The gem is pushed 0.08 forward to show on the star's face; its radius of 0.1 stays inside the
// star's inner radius of 0.15.
std::shared_ptr<Mesh> PowerUpMesh() {
    MeshBuilder b;
    b.Star({.points = 5, .outerRadius = 0.32f, .innerRadius = 0.15f, .color = Data.powerUpColor});
    b.Sphere({.radius = 0.1f, .segments = 8, .rings = 5, .color = Data.powerUpGem},
             {.position = {0, 0, 0.08f}});
    return b.Build();
}

// Only the monsters draw random numbers directly here, so adding or reordering draws changes every
// placement after them, and with it the scene being compared between runs.
void PopulateArena(World& world) {
    PrefabRegistry& prefabs = Prefabs(world);
    // The quaternion takes w first, so this is the identity: no rotation.
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < Data.fighters; ++i) {
        const Ref<SceneObject> fighter = prefabs.Instantiate(
            world, PrefabId::Fighter, OnRing(Data.fighterRing, i, Data.fighters), upright);
        // The fighter prefab must have this child with an Animator on it; both are used without a
        // check.
        Transform& model = *fighter->GetTransform().Find(FighterPart::Model);
        Animator& animator = *model.Object().GetComponent<Animator>();
        // Fighters 2 and 5 carry two daggers; 0 and 3 get the sword, 1 and 4 the axe.
        const bool dual = i % 3 == 2;
        // Swapped before the parameter, layer weight and state below are set, so that those apply
        // to the controller that will play.
        if (dual) animator.SetController(Controllers(world).Get(ControllerName::FighterDualWield));
        if (Transform* hand = FindDeep(model, "RightHand"))
            prefabs.Instantiate(world, dual ? PrefabId::Dagger : Weapons[i % 3], hand);
        // The left hand is looked up for each fighter, but filled only for the dual wielders.
        if (Transform* hand = FindDeep(model, "LeftHand"); dual && hand)
            prefabs.Instantiate(world, PrefabId::Dagger, hand);
        // Movement on the base layer and an attack at full weight on layer 1, so both layers have
        // work to do.
        animator.SetFloat("Forward", 1.0f);
        animator.SetLayerWeight(1, 1.0f);
        animator.Play("Attack", 1, 0.0f);
    }
    for (int i = 0; i < Data.monsters; ++i) {
        // The place is drawn before the facing; swapping the two would give a different crowd from
        // the same seed.
        const glm::vec2 spot = world.random.InsideUnitCircle() * Data.monsterSpread;
        const float facing = world.random.Range(0.0f, 360.0f);
        const Ref<SceneObject> monster =
            prefabs.Instantiate(world, Monsters[i % 3], {spot.x, 0.0f, spot.y},
                                Transform::FromEuler({0.0f, facing, 0.0f}));
        if (monster) monster->AddComponent<BenchWander>();
    }
    // One mesh shared by all the power-ups, rather than nine copies of the same geometry.
    const std::shared_ptr<Mesh> powerUp = PowerUpMesh();
    for (int i = 0; i < Data.powerUps; ++i) {
        SceneObject& object = world.CreateObject("PowerUp");
        object.GetTransform().SetPosition(OnRing(Data.powerUpRing, i, Data.powerUps) +
                                          glm::vec3(0.0f, Data.powerUpHeight, 0.0f));
        object.AddComponent<MeshRenderer>(powerUp, MeshRenderer::DefaultMaterial(), false);
        object.AddComponent<BenchSpin>();
        AddBlobShadow(object, Data.powerUpShadow);
    }
}

// A running round in the real window: the round scene with its arena and
// overlay, filled with the crowd above (the round's own spawner is switched
// off, so the crowd is the same in every frame measured).
struct Arena {
    // The order matters: the platform is added before the world is prepared, the scene is loaded
    // before its spawner can be found, and the crowd is in place before the countdown runs.
    explicit Arena(GlfwWindow& window, bool blur = false) : world(Data.seed) {
        AppOptions options;
        options.dataDir = BenchDataDir().string();
        options.headless = true; // no network, no sound card
        world.AddSystem<Platform>(window);
        PrepareWorld(world, options);
        // The game's own quality settings (POMBEL_RENDER_* to try others).
        const RenderQuality quality = RenderQuality::FromSettings(Config(world).settings);
        renderer = std::make_unique<Renderer>(std::make_unique<GlRenderDevice>(
            GlDeviceSettings{.msaaSamples = quality.msaaSamples, .programCache = {}}));
        renderer->SetShadowQuality(quality.shadows);
        // Added only when a blur level is asked for, so the case with 0 measures the pipeline
        // without this feature.
        if (blur) renderer->Pipeline().AddFeature<CustomRenderPassFeature>();
        world.Scenes().Load(MainSceneName);
        if (Spawner* spawner = Spawner::Instance(world)) spawner->SetEnabled(false);
        {
            World::BuildScope build(world);
            PopulateArena(world);
        }
        // 330 steps, or 5.5 simulated seconds, with nothing drawn.
        for (int i = 0; i < Data.countdownFrames; ++i)
            world.Step(FrameStep);
    }
    ~Arena() {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(BenchDataDir(), ignored);
    }
    World world;
    std::unique_ptr<Renderer> renderer;
};

// Without a reader the usual path draws the world. With one, the frame is collected here so that
// the reader's batch can be appended after the overlay batches already in it; the frame is
// collected anew each time, so the batches do not pile up.
void RenderFrame(Renderer& renderer, World& world, glm::ivec2 size,
                 const std::optional<VertexBatch>& blurReader) {
    if (!blurReader) {
        RenderWorld(renderer, world, size);
        return;
    }
    FrameScene frame = CollectFrame(world);
    frame.overlayBatches.push_back(*blurReader);
    renderer.Render(frame, size);
}

void Measure(benchmark::State& state, Renderer& renderer, World& world, GlfwWindow& window,
             unsigned blurLevels = 0) {
    // The real framebuffer size, which is also what the width and height counters report.
    const glm::ivec2 size = window.FramebufferSize();
    std::optional<VertexBatch> blurReader;
    if (blurLevels != 0) blurReader = test::BlurReader(blurLevels);
    for (int i = 0; i < WarmUpFrames; ++i) {
        world.Step(FrameStep);
        RenderFrame(renderer, world, size, blurReader);
        window.SwapBuffers();
    }
    // Waits for the warm-up frames, so their leftover work is not charged to the first measured
    // one.
    renderer.Device().Finish();
    for (auto _ : state) {
        world.Step(FrameStep);
        RenderFrame(renderer, world, size, blurReader);
        window.SwapBuffers();
        // Inside the timed part on purpose: drawing calls may return before the work is done, and
        // the time would then cover little more than submitting them.
        renderer.Device().Finish();
    }
    // Read once after the loop, so these are not totals over the iterations.
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["instances"] = renderer.Stats().instances;
    state.counters["culled"] = renderer.Stats().culled;
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
}

void BM_RenderDemoFrame(benchmark::State& state) {
    GlfwWindow* window = BenchWindow(PhoneSize);
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    Renderer renderer(std::make_unique<GlRenderDevice>());
    World world(1);
    world.AddSystem<Platform>(*window);
    RegisterDemoScene(world.Scenes());
    world.Scenes().Load(DemoSceneName);
    Measure(state, renderer, world, *window);
}
// Real time is what a player waits for; the CPU time is that of the whole process, so a software
// renderer's worker threads count too.
BENCHMARK(BM_RenderDemoFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_RenderArenaFrame(benchmark::State& state) {
    Log::SetConsole(false);
    // The arguments are width, height and blur bits, in the order named at the registration below.
    const glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    GlfwWindow* window = BenchWindow(size);
    if (!window) {
        state.SkipWithError("no window of that size (run under xvfb-run)");
        return;
    }
    const auto blurLevels = static_cast<unsigned>(state.range(2));
    Arena arena(*window, blurLevels != 0);
    Measure(state, *arena.renderer, arena.world, *window, blurLevels);
}
// blur: the levels of the blur chain something on screen reads, as bits
// (0: no chain; 8: level 3, the menus' frosted panels; 14: levels 1 to 3,
// the close-up's frost; 15: every level, the chain with none skipped).
BENCHMARK(BM_RenderArenaFrame)
    ->ArgsProduct({{540}, {960}, {0, 8, 14, 15}})
    ->ArgsProduct({{1080}, {1920}, {0, 8, 14, 15}})
    ->ArgNames({"width", "height", "blur"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
} // namespace pombel
