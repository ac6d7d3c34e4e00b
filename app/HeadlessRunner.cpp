/*
 * Runs one scene without a window or any input of its own, as fast as the steps can be computed.
 * The loop ends at the first of three things: the frame limit, a quit request from the game, or
 * the end of a round. A summary is then printed, with the round's totals if one ended.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "game/game_state/GameManager.h"
#include "game/round_ui/InGameUIManager.h"
#include "scenes/SceneCatalog.h"

namespace pombel {

int RunHeadless(const AppOptions& options) {
    // Declared before the world: the platform system borrows it.
    NullWindow window;
    World world(options.seed);
    world.AddSystem<Platform>(window);
    if (!PrepareWorld(world, options)) return 1;
    // Nothing is ever seen: no picture is drawn, no icon made.
    IconSnapshots::Of(world).SetEnabled(false);

    const std::string scene = options.scene.empty() ? std::string(FirstSceneName) : options.scene;
    if (!world.Scenes().Load(scene)) {
        std::fprintf(stderr, "pombel: unknown scene '%s'\n", scene.c_str());
        return 2;
    }

    // Zero is a real request: the scene is loaded and the summary printed, but no frame is
    // stepped. Only a negative value falls back to the built-in limit.
    const int limit = options.frames >= 0 ? options.frames : HeadlessFrameLimit;
    int frames = 0;
    bool roundOver = false;
    while (frames < limit && !world.QuitRequested() && !roundOver) {
        window.PollEvents();
        world.Step(HeadlessFrameStep);
        ++frames;
        // A round scene ends the run once its round is over.
        const InGameUIManager* overlay = InGameUIManager::Instance(world);
        // Without a round overlay this stays false, and the run ends by the limit or a quit.
        roundOver = overlay && overlay->RoundEnded();
    }
    // Reaching a limit set with --frames is what was asked for, so only the built-in one is worth
    // a warning.
    if (options.frames < 0 && !world.QuitRequested() && !roundOver) {
        Log::Warning("Headless run stopped after {} frames without the game asking to quit.",
                     limit);
    }

    std::printf(
        "headless run: scene \"%s\", seed %llu, %d frames, %.2f s of game time, %zu objects\n",
        scene.c_str(), static_cast<unsigned long long>(options.seed), frames, world.time.time,
        world.Objects().size());
    if (roundOver) {
        const GameManager* game = GameManager::Instance(world);
        std::printf("round over: games played %d, Gutos %d, Crowns %d\n", game ? game->count : 0,
                    GameManager::Gutos(world), GameManager::Crowns(world));
    }
    return world.QuitRequested() ? world.QuitCode() : 0;
}

} // namespace pombel
