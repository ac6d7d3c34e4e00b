/*
 * Registers a handler for the "Swing" message at creation and answers each one with a randomly
 * drawn swing cue, or with nothing when there is no SoundManager.
 */
#include "game/fighters/AnimatorSounds.h"

#include "engine/core/World.h"
#include "game/common/SoundCues.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void AnimatorSounds::Awake() {
    HandleMessage(SwingEvent, [this](const std::any&) { Swing(); });
}

void AnimatorSounds::Swing() {
    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::Swing, world.random));
}

} // namespace pombel
