#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/NullWindow.h"
#include "tests/support/GameFixture.h"

namespace pombel {
class Bot;
class Equipment;
class GameManager;
class InGameSkinManager;
class RectTransform;
class SceneObject;
} // namespace pombel

namespace pombel::test {

// A round's fighters on flat ground, without the rest of the round scene:
// the game state, the catalogue and the sounds, a headless window, the
// templates, a navigation mesh, the board's rows, and the round's outfitter
// with the given looks. Bots and the player's fighter are built the way the
// round builds them.
class FightersScene : public GameFixture {
protected:
    FightersScene();

    // The outfitter with these bot looks; dressing `player` (when given) and
    // a display model from the saved gear when it wakes.
    InGameSkinManager& MakeOutfitter(const std::vector<std::string>& looks,
                                     Equipment* player = nullptr, Equipment* display = nullptr);
    // A bot as the round builds it, facing +z; `botName` keeps tween ids apart.
    Bot& MakeBot(glm::vec3 position, const std::string& botName = "Bot1");
    // The player's fighter holding `weapon` (null for none), not dressed by the outfitter.
    SceneObject& MakePlayer(glm::vec3 position, const char* weapon = "Sword");
    // A bare fighter model with Equipment: the display model's stand-in.
    Equipment& MakeModel(glm::vec3 position = {0.0f, -1000.0f, 0.0f});
    // An idle monster standing at `position`.
    SceneObject& MakeMonster(glm::vec3 position);

    // The round starts and ends as the overlay and the round timer make them.
    void StartRound();
    void EndRound();
    // Frames of 1/60 s for `seconds`.
    void Play(float seconds);

    NullAudioBackend& Sounds();
    // One-shots played so far whose name starts with `prefix`.
    int PlayCount(const std::string& prefix);

    NullWindow window{{720, 1280}};
    GameManager* game = nullptr;
    RectTransform* rows = nullptr;
};

// The items a model wears: the item id of every active gear piece hung on
// it ("head_straw_hat" from "head_straw_hat.Head"), each once, sorted.
std::vector<std::string> WornItems(const SceneObject& model);

} // namespace pombel::test
