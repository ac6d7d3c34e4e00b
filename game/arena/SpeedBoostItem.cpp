/*
 * Carries out the pick-up: it releases the floating text, boosts the taker if it is a Character,
 * lowers the spawner's count so another item may come, destroys the item and plays the cue for the
 * player only.
 */
#include "game/arena/SpeedBoostItem.h"

#include "engine/core/World.h"
#include "game/arena/Spawner.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Character.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void SpeedBoostItem::Take(SceneObject& taker, bool byPlayer) {
    World& world = GetWorld();
    ReleaseText(textPrefab);
    if (Character* fighter = taker.GetComponent<Character>()) fighter->SetSpeedBoost();
    if (Spawner* spawner = Spawner::Instance(world)) spawner->SpeedBoostPickedUp();
    Object().Destroy();
    if (byPlayer) {
        if (SoundManager* sound = SoundManager::Instance(world))
            sound->PlayOneshot(SoundCues::SpeedBoostItem);
    }
}

} // namespace pombel
