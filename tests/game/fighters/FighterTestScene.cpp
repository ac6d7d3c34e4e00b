/*
 * Sets up fighters and a round for tests and drives them frame by frame. The constructor registers
 * the templates that the fighter builders later instantiate by id, so it has to run before them.
 * Tests then add fighters, switch the round on and off, and advance time through Play, the one
 * place here that steps the world. The scoreboard is created on first need and shared by later
 * calls, while sounds are loaded only on request.
 */
#include "tests/game/fighters/FighterTestScene.h"

#include <cmath>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/ScorePanel.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/RoundParticipant.h"
#include "game/game_state/SoundManager.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/PlayerFighter.h"
#include "scenes/round/Scoreboard.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

FighterScene::FighterScene() {
    World& world = GetWorld();
    world.AddSystem<Platform>(window);
    RegisterPrefabs(world);
    RegisterFighterTemplates(world);
    game = &world.CreateObject("Game").AddComponent<GameManager>();
}

void FighterScene::LoadSounds() {
    World& world = GetWorld();
    World::BuildScope build(world);
    SoundManager& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
    LoadSoundTables(sound, world);
}

std::vector<Character*> FighterScene::MakeFighters(const std::vector<std::string>& names,
                                                   int playerIndex, float spacing) {
    World& world = GetWorld();
    World::BuildScope build(world);
    // A second call finds the board already there and adds to it, so one fixture never has two.
    if (!rows) {
        SceneObject& overlay = world.CreateObject("Overlay");
        overlay.AddComponent<Canvas>();
        RectTransform& canvas = overlay.AddComponent<RectTransform>();
        canvas.Stretch();
        rows = &BuildScoreboard(RectTransform::Create(world, "Scoreboard", canvas, {}));
    }
    std::vector<Character*> made;
    for (size_t i = 0; i < names.size(); ++i) {
        const Ref<SceneObject> body = Prefabs(world).Instantiate(
            world, PrefabId::FighterBody, glm::vec3(spacing * static_cast<float>(i), 0, 0),
            glm::quat(1, 0, 0, 0));
        // The row index is the board's current child count, so it runs on across calls, whereas
        // position and colour follow i and start over: a second call places its first fighter at x
        // = 0 again.
        Character& c = AddFighterRecord(
            *body,
            {.color = {0.1f * static_cast<float>(i), 0.5f, 1.0f, 1.0f},
             .row = AddScoreRow(*rows, static_cast<int>(rows->GetTransform().ChildCount()))});
        c.SetName(names[i]);
        if (static_cast<int>(i) == playerIndex) body->AddComponent<ThirdPersonCharacter>();
        made.push_back(&c);
    }
    return made;
}

SceneObject& FighterScene::MakePlayer(glm::vec3 position, const char* weapon) {
    return *BuildPlayerFighter(GetWorld(), {.position = position, .row = {}, .weapon = weapon});
}

void FighterScene::StartRound() {
    game->GameStart();
    NotifyRoundStart(GetWorld());
}

void FighterScene::EndRound() {
    game->GameEnd();
    NotifyRoundEnd(GetWorld());
}

void FighterScene::Play(float seconds) {
    // The small subtraction keeps float error from adding a frame: 0.1 s is 6 frames even if the
    // division gives slightly more than 6. A real fraction still rounds up, so 0.31 s (18.6) runs
    // 19.
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep - 1e-3f));
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        GetWorld().Step(FrameStep);
    }
}

Text* FighterScene::NewestFadingText(Character& fighter) {
    if (!fighter.fadingScoreParentTransform) return nullptr;
    Transform& parent = fighter.fadingScoreParentTransform->GetTransform();
    // Counting down from the end with i - 1 as the index keeps the unsigned counter from wrapping
    // at zero. Copies already being destroyed are skipped.
    for (size_t i = parent.ChildCount(); i > 0; --i) {
        SceneObject& copy = parent.Child(i - 1).Object();
        if (!copy.IsDestroying()) return copy.GetComponentInChildren<Text>();
    }
    return nullptr;
}

NullAudioBackend& FighterScene::Sounds() {
    // The cast is unchecked and relies on the world's audio backend being the null one.
    return static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
}

int FighterScene::PlayCount(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the name. The count
    // covers the whole history, so a second hit raises it from 1 to 2.
    for (const auto& played : Sounds().History())
        n += played.clip.rfind(prefix, 0) == 0;
    return n;
}

} // namespace pombel::test
