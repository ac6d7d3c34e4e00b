/*
 * Pays a star out to its taker by calling the taker's Inventory directly, then reports the pickup
 * to the Spawner and destroys the star.
 */
#include "game/arena/BonusExperienceItem.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/arena/Spawner.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Inventory.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void BonusExperienceItem::Take(SceneObject& taker, bool byPlayer) {
    World& world = GetWorld();
    ReleaseText(textPrefab, amount);
    // The taker's Inventory sums it as from any star it touches.
    Inventory* inventory = taker.GetComponentInParent<Inventory>();
    if (Collider* own = GetComponent<Collider>(); inventory && own) {
        // Amount() returns the real value only between these two assignments; read at another time
        // it gives 0.
        handingOver = true;
        inventory->OnTriggerEnter(*own);
        handingOver = false;
    }
    if (Spawner* spawner = Spawner::Instance(world)) spawner->BonusExpPickedUp();
    Object().Destroy();
    if (byPlayer) {
        // Drawn before the manager is looked up, so world.random is used even without sound.
        const std::string cue = SoundCues::Draw(SoundCues::BonusExpItem, world.random);
        if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(cue);
    }
}

} // namespace pombel
