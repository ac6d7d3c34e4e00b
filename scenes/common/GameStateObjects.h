#pragma once

namespace pombel {

class Scene;
class SoundManager;
class World;

// The process-wide game objects every first scene of a launch holds: the
// saved-game seeding, the game state, the outside services and the sound
// manager with its tables. Later scenes bring copies that remove themselves.
void BuildGameStateObjects(Scene& scene);

// Fills the sound manager's cue table and music lists from
// resources/Audio/cues.json and the sound bank. Entries whose clip is
// missing are reported and left out.
void LoadSoundTables(SoundManager& sound, World& world);

} // namespace pombel
