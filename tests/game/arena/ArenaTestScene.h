#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/platform/NullWindow.h"
#include "tests/support/GameFixture.h"

namespace pombel {
class Character;
class ComboCounter;
class GameManager;
class SceneObject;
class Spawner;
} // namespace pombel

namespace pombel::test {

// The smallest round the arena's parts need: the game state, a headless
// window, the templates and a flat 30 x 30 navigation mesh. Fighters,
// blades, monsters and the spawner are added by each test.
class ArenaScene : public GameFixture {
protected:
    ArenaScene();

    // A fighter body with its record; the player's carries the Player marker.
    Character& MakeFighter(glm::vec3 position, bool player = false);
    // A blade (a trigger tagged "Weapon") held by `fighter`, parked high
    // above everything until it strikes.
    SceneObject& GiveBlade(Character& fighter);
    // Moves the blade into `target` at blade height.
    void Strike(SceneObject& blade, const SceneObject& target);
    // A copy of a monster template standing at `at`, enabled there.
    SceneObject& MakeMonster(const char* templateId, glm::vec3 at);
    // The spawner with the three monster and power-up templates; it finds
    // the fighters made before it.
    Spawner& MakeSpawner(std::vector<glm::vec3> positions, int poolSize = 50);
    ComboCounter& MakeCombo();

    // The round starts (the game state's flag goes up) / ends.
    void StartRound();
    void EndRound();
    // Frames of 1/60 s for `seconds`.
    void Play(float seconds);

    void LoadSounds();
    NullAudioBackend& Sounds();
    // One-shots played so far whose name starts with `prefix`.
    int PlayCount(const std::string& prefix);

    NullWindow window{{720, 1280}};
    GameManager* game = nullptr;
};

} // namespace pombel::test
