#include "tests/scenes/menu/MenuFixture.h"

#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "scenes/SceneCatalog.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/ReturningPlayer.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

MenuFixture::MenuFixture() {
    // A player who named the fighter; the first-start name panel's tests
    // remove this.
    MarkNamed(GetStore());
    Launch();
    // A first start queues the first level's reward; the tests of other
    // screens start past its popup (UnlockPopupTest shows it).
    MarkFirstRewardCollected();
}

void MenuFixture::Launch() {
    Relaunch();
    World& world = GetWorld();
    world.AddSystem<Platform>(window);
    IconSnapshots::Of(world).SetEnabled(false);
    // Templates and scenes have to be known before Load, which finds the scene by its name.
    RegisterPrefabs(world);
    RegisterScenes(world.Scenes());
    world.Scenes().Load(FirstSceneName);
}

void MenuFixture::MarkFirstRewardCollected() {
    test::MarkFirstRewardCollected(GetWorld(), GetStore());
}

void MenuFixture::Step() {
    window.PollEvents();
    GetWorld().Step(FrameStep);
}

void MenuFixture::StepSeconds(float seconds) {
    // The small subtraction keeps float error from adding a frame: a quotient of 120.00001 still
    // gives 120 steps, not 121.
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep - 1e-4f));
    for (int i = 0; i < frames; ++i)
        Step();
}

bool MenuFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep));
    for (int i = 0; i < frames; ++i) {
        // Tested before each step, so a condition that already holds costs no frame; the test
        // after the loop covers the last step.
        if (done()) return true;
        Step();
    }
    return done();
}

void MenuFixture::BackKey() {
    // Both edges are queued before the single Step, so one poll delivers the whole press.
    window.PressKey(Key::Escape);
    window.ReleaseKey(Key::Escape);
    Step();
}

void MenuFixture::Settle() {
    // The entrance, then the menu shown again once the backdrop is in.
    StepSeconds(2.0f);
}

} // namespace pombel::test
