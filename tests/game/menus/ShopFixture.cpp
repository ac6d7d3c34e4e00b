/*
 * Runs the menu scene frame by frame against scripted services, so shop tests decide what the
 * network, the purchases and the clock say. Launch builds a new world over the store that the
 * constructor prepared and refreshes the raw pointers to the fakes, so it must come before the
 * helpers that use them. Time passes only through Frame, on which Seconds, StepUntil and Tap are
 * built.
 */
#include "tests/game/menus/ShopFixture.h"

#include <memory>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "engine/settings/ConfigService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/uirender/UiBridges.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/SaveManager.h"
#include "game/menus/Shop.h"
#include "game/menus/UIManager.h"
#include "game/services/PurchaseService.h"
#include "scenes/SceneCatalog.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/ReturningPlayer.h"
#include "tests/support/TempFolder.h"

namespace pombel::test {

namespace {

constexpr float FrameStep = 1.0f / 60.0f;

} // namespace

// The saved state is prepared once here and not in Launch, so a second Launch in a test keeps what
// the test has written.
ShopFixture::ShopFixture() {
    window.SetFramebufferSize({720, 1280});
    SaveManager::SeedFirstLaunch(GetStore(), GetWorld().random);
    SaveManager::Migrate(GetStore());
    MarkNamed(GetStore());
}

void ShopFixture::Launch(bool scriptedPurchases) {
    Relaunch();
    World& world = GetWorld();
    world.AddSystem<Platform>(window);
    InstallUiBridges(world, false);
    IconSnapshots::Of(world).SetEnabled(false);
    RegisterPrefabs(world);
    RegisterScenes(world.Scenes());
    const TempFolder config("pombel-menu-config");
    // The written file points the time service at TimeBase, the root of the TimeUrl that
    // AnswerTime responds on.
    Config(world).settings.Load(
        Config(world).paths.ResourceDir() / "config/settings.json",
        config.Write("settings.json", std::string(R"({"time_service_url": ")") + TimeBase +
                                          R"(", "iap_store": {"currency": "EUR"}})"));
    auto transport = std::make_unique<FakeHttpTransport>();
    // Taken before the move, as NetSystem owns the transport afterwards.
    network = transport.get();
    world.AddSystem<NetSystem>(HttpClientDef{}, std::move(transport));
    // Cleared first, so a launch without scripted purchases does not keep the pointer from the
    // launch before.
    purchases = nullptr;
    if (scriptedPurchases) {
        auto provider = std::make_unique<ScriptedPurchaseProvider>();
        purchases = provider.get();
        PurchaseService::Install(world, std::move(provider));
    }
    world.Scenes().Load(MenuSceneName);
    // Past the first start's reward popup, which would cover the shop.
    if (GetStore().GetString(SavedKeys::UnlockedBattlePassItems).empty())
        MarkFirstRewardCollected(world, GetStore());
    // Set after the scene is loaded, because the Shop is an object of that scene.
    TheShop().zoneOffset = [](int64_t) { return 0; };
    audio = &static_cast<NullAudioBackend&>(Audio(world).Backend());
    Frame();
}

void ShopFixture::Frame() {
    window.PollEvents();
    GetWorld().Step(FrameStep);
}

// Rounds up to whole frames: a remainder shorter than a step still costs a full one, and zero or
// less runs none.
void ShopFixture::Seconds(float seconds) {
    for (float left = seconds; left > 0.0f; left -= FrameStep)
        Frame();
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last frame.
bool ShopFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    for (float left = seconds; left > 0.0f; left -= FrameStep) {
        if (done()) return true;
        Frame();
    }
    return done();
}

// The point is read once, before the press, so the button should be at rest when it is tapped.
void ShopFixture::Tap(Button& button) {
    const glm::vec2 at = button.GetComponent<RectTransform>()->ScreenRect().Centre();
    window.PressPointer(Input::MousePointerId, at);
    Frame();
    window.ReleasePointer(Input::MousePointerId, at);
    Frame();
}

void ShopFixture::AnswerTime(const std::string& datetime) {
    network->Respond(TimeUrl, WebResponse{200, R"({"datetime":")" + datetime + "\"}", ""});
}

int ShopFixture::Played(const std::string& cue) const {
    int count = 0;
    for (const auto& played : audio->History())
        count += played.clip == cue;
    return count;
}

UIManager& ShopFixture::Ui() {
    UIManager* ui = UIManager::Instance(GetWorld());
    EXPECT_NE(ui, nullptr);
    return *ui;
}

// Looked up on each call, so the result belongs to the current world and must not be kept across a
// Launch.
Shop& ShopFixture::TheShop() {
    Shop* shop = GetWorld().FindObjectOfType<Shop>(true);
    EXPECT_NE(shop, nullptr);
    return *shop;
}

} // namespace pombel::test
