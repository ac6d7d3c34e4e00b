#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/RunSetup.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"
#include "engine/settings/ConfigService.h"
#include "scenes/SceneCatalog.h"

namespace pombel {

namespace {

using Clock = std::chrono::steady_clock;

// A long stall (a dragged window, a breakpoint) must not become one huge step.
constexpr float MaxFrameSeconds = 0.1f;
constexpr int ExitCannotStart = 1;
constexpr int ExitUnknownScene = 2;
constexpr int ExitScreenshotFailed = 3;

} // namespace

int RunWindowed(const AppOptions& options) {
    GlfwWindow window; // declared first: the GL context outlives the renderer
    if (!window.Create()) {
        std::fprintf(stderr, "pombel: cannot open a window (no display? try --headless)\n");
        return ExitCannotStart;
    }
    World world(options.seed);
    world.AddSystem<Platform>(window);
    world.time.targetFrameRate = 60;
    if (!PrepareWorld(world, options)) return ExitCannotStart;
    // Declared after the world: the renderer goes first, while the context lives.
    const RenderQuality quality = RenderQuality::FromSettings(Config(world).settings);
    Renderer renderer(
        std::make_unique<GlRenderDevice>(GlDeviceSettings{.msaaSamples = quality.msaaSamples}));
    if (!renderer.IsValid()) return ExitCannotStart;
    renderer.SetShadowQuality(quality.shadows);
    // Real sound before anything can play; without a sound card this logs
    // one warning and stays silent. Headless runs keep the null backend.
    InstallAudio(world, OpenAlBackend::Create());
    const std::string scene = options.scene.empty() ? std::string(FirstSceneName) : options.scene;
    if (!world.Scenes().Load(scene)) {
        std::fprintf(stderr, "pombel: unknown scene '%s'\n", scene.c_str());
        return ExitUnknownScene;
    }

    const bool wantsScreenshot = !options.screenshot.empty();
    const auto frameBudget =
        std::chrono::duration<double>(1.0 / std::max(world.time.targetFrameRate, 1));
    auto last = Clock::now();
    int exitCode = 0;
    while (!window.ShouldClose() && !world.QuitRequested()) {
        const auto frameStart = Clock::now();
        window.PollEvents();
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world.Step(std::clamp(elapsed, 0.0f, MaxFrameSeconds));
        RenderWorld(renderer, world, window.FramebufferSize());

        if (wantsScreenshot && world.time.unscaledTime >= options.screenshotAfter) {
            PixelImage image;
            const bool saved = renderer.ReadScreenshot(image) && image.SavePng(options.screenshot);
            if (saved) Log::Info("Screenshot saved to {}", options.screenshot);
            exitCode = saved ? 0 : ExitScreenshotFailed;
            break;
        }
        window.SwapBuffers();
        // Without vsync (or under a virtual display) hold the frame rate.
        const auto spent = Clock::now() - frameStart;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    if (world.QuitRequested()) exitCode = world.QuitCode();
    return exitCode;
}

} // namespace pombel
