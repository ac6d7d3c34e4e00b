#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <thread>

#include "app/InputRecorder.h"
#include "app/RunSetup.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/CustomRenderPassFeature.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/StoreService.h"
#include "scenes/SceneCatalog.h"

namespace pombel {

namespace {

using Clock = std::chrono::steady_clock;

// A long stall (a dragged window, a breakpoint) must not become one huge step.
constexpr float MaxFrameSeconds = 0.1f;
constexpr int ExitCannotStart = 1;
constexpr int ExitUnknownScene = 2;
constexpr int ExitScreenshotFailed = 3;
constexpr int ExitRecordingFailed = 1;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Everything the world needs that does not touch the window, for the worker.
bool PrepareWindowedGame(World& world, const AppOptions& options) {
    if (!PrepareGame(world, options)) return false;
    // Real sound before anything can play; without a sound card this logs
    // one warning and stays silent. Headless runs keep the null backend.
    InstallAudio(world, OpenAlBackend::Create());
    PrebakeAssets(world);
    return true;
}

} // namespace

int RunWindowed(const AppOptions& options) {
    const auto launched = Clock::now();
    GlfwWindow window;                // declared first: the GL context outlives the renderer
    std::optional<Renderer> renderer; // made once the context is
    InputRecorder recorder;           // listens to the window's input until it goes
    std::string recordError;
    if (!options.record.empty() && !recorder.Open(options.record, recordError)) {
        std::fprintf(stderr, "pombel: cannot write the recording %s (%s)\n", options.record.c_str(),
                     recordError.c_str());
        return ExitRecordingFailed;
    }
    World world(options.seed);
    world.AddSystem<Platform>(window);
    world.time.targetFrameRate = 60;
    if (!PrepareFolders(world, options)) return ExitCannotStart;
    const BakeCache bakes = Config(world).Bakes();
    // Read before the worker starts; nothing writes the settings after this.
    const RenderQuality quality = RenderQuality::FromSettings(Config(world).settings);

    // Opening the window is a good part of the start, and the saved game,
    // the sound device, the font atlas and the clips do not need it: they
    // are made on a worker meanwhile. Until it is joined this thread touches
    // only the window and the renderer, never the world.
    std::future<bool> prepared =
        std::async(std::launch::async, PrepareWindowedGame, std::ref(world), std::cref(options));
    const bool opened = window.Create();
    if (opened) {
        renderer.emplace(std::make_unique<GlRenderDevice>(
            GlDeviceSettings{.msaaSamples = quality.msaaSamples, .programCache = bakes}));
        renderer->SetShadowQuality(quality.shadows);
        // The blurred backdrop the frosted panels and blur layers read.
        renderer->Pipeline().AddFeature<CustomRenderPassFeature>();
    }
    const auto windowOpen = Clock::now();
    const bool ready = prepared.get();
    const auto worldReady = Clock::now();
    if (!opened) {
        std::fprintf(stderr, "pombel: cannot open a window (no display? try --headless)\n");
        return ExitCannotStart;
    }
    if (!ready || !renderer->IsValid()) return ExitCannotStart;
    const std::vector<StoreEntry> startingSave = Store(world).Entries();
    ApplyArenaChoice(world, options.arena);

    const std::string scene = options.scene.empty() ? std::string(FirstSceneName) : options.scene;
    if (!world.Scenes().Load(scene)) {
        std::fprintf(stderr, "pombel: unknown scene '%s'\n", scene.c_str());
        return ExitUnknownScene;
    }
    const auto sceneBuilt = Clock::now();
    // Real frame times vary: the recording keeps each frame's step, so a
    // replay steps exactly what was stepped here.
    if (recorder.IsOpen()) {
        recorder.Start({.seed = options.seed,
                        .scene = scene,
                        .arena = options.arena,
                        .rounds = 0,
                        .step = HeadlessFrameStep,
                        .screen = window.FramebufferSize()},
                       startingSave, window.GetInput());
    }

    const bool wantsScreenshot = !options.screenshot.empty();
    const auto frameBudget =
        std::chrono::duration<double>(1.0 / std::max(world.time.targetFrameRate, 1));
    auto last = Clock::now();
    bool presented = false;
    bool closeUpPressed = false;
    int exitCode = 0;
    int frames = 0;
    while (!window.ShouldClose() && !world.QuitRequested()) {
        const auto frameStart = Clock::now();
        if (recorder.IsOpen()) recorder.BeginFrame(frames + 1);
        window.PollEvents();
        if (options.closeUpAt >= 0.0f && !closeUpPressed &&
            world.time.unscaledTime >= options.closeUpAt) {
            // Seen as one press in the next frame.
            window.GetInput().QueueKeyDown(Key::A);
            window.GetInput().QueueKeyUp(Key::A);
            closeUpPressed = true;
        }
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        const float step = std::clamp(elapsed, 0.0f, MaxFrameSeconds);
        if (recorder.IsOpen()) recorder.BeforeStep(step, window.FramebufferSize());
        world.Step(step);
        ++frames;
        RenderWorld(*renderer, world, window.FramebufferSize());

        if (wantsScreenshot && world.time.unscaledTime >= options.screenshotAfter) {
            PixelImage image;
            const bool saved = renderer->ReadScreenshot(image) && image.SavePng(options.screenshot);
            if (saved) Log::Info("Screenshot saved to {}", options.screenshot);
            exitCode = saved ? 0 : ExitScreenshotFailed;
            break;
        }
        window.SwapBuffers();
        if (!presented) {
            presented = true;
            const auto now = Clock::now();
            Log::Debug("Start-up: first frame presented {:.0f} ms after launch (window {:.0f} ms, "
                       "then waiting for the world {:.0f} ms, scene {:.0f} ms, first frame "
                       "{:.0f} ms)",
                       Milliseconds(launched, now), Milliseconds(launched, windowOpen),
                       Milliseconds(windowOpen, worldReady), Milliseconds(worldReady, sceneBuilt),
                       Milliseconds(sceneBuilt, now));
        }
        // Without vsync (or under a virtual display) hold the frame rate.
        const auto spent = Clock::now() - frameStart;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    if (world.QuitRequested()) exitCode = world.QuitCode();
    if (recorder.IsOpen()) {
        if (recorder.Finish(frames, recordError)) {
            Log::Info("Recorded {} frames to {}", frames, options.record);
        } else {
            std::fprintf(stderr, "pombel: cannot write the recording %s (%s)\n",
                         options.record.c_str(), recordError.c_str());
            if (exitCode == 0) exitCode = ExitRecordingFailed;
        }
    }
    return exitCode;
}

} // namespace pombel
