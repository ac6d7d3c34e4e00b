#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/NullWindow.h"
#include "tests/support/GameFixture.h"

namespace pombel {
class Character;
class GameManager;
class RectTransform;
class SceneObject;
class Text;
} // namespace pombel

namespace pombel::test {

// A round's worth of fighters without the rest of the round scene: the
// game state, a headless window, the templates, and fighters built
// the way the round scene builds them (record, label, row on the board).
class FighterScene : public GameFixture {
protected:
    FighterScene();

    // Fighters from the "FighterBody" template at `spacing` apart along x,
    // each named, with its row on one scoreboard, then the ranking keeper:
    // all in one build scope, as a scene makes them. The fighter at
    // `playerIndex` (if any) carries a ThirdPersonCharacter, which marks
    // the player's fighter for the ranking.
    std::vector<Character*> MakeFighters(const std::vector<std::string>& names,
                                         int playerIndex = -1, float spacing = 5.0f);
    // The player's fighter as the round scene builds it, holding `weapon`.
    SceneObject& MakePlayer(glm::vec3 position = {}, const char* weapon = "Sword");
    // The round starts: the game state, then every round-start receiver.
    void StartRound();
    // The round ends as the round timer ends it: the game state, then every
    // round-end receiver by step.
    void EndRound();
    // Frames of 1/60 s for `seconds`, the window's input applied before each
    // (as the frame loop does).
    void Play(float seconds);

    // The newest floating score text under a fighter's label, or null.
    Text* NewestFadingText(Character& fighter);
    // The sound manager with the game's cues (rendering them takes a while,
    // so only tests that listen make one).
    void LoadSounds();
    NullAudioBackend& Sounds();
    // How many one-shots whose name starts with `prefix` have played.
    int PlayCount(const std::string& prefix);

    NullWindow window{{720, 1280}};
    GameManager* game = nullptr;
    RectTransform* rows = nullptr;
};

} // namespace pombel::test
