/*
 * Answers a weapon's touch with a puff, a sound and points for the striker, then moves the target
 * to a random spot of its ring, so the same object serves hit after hit.
 */
#include "scenes/round/PracticeTarget.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/GameTags.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Inventory.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void PracticeTarget::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Weapon)) return;
    World& world = GetWorld();
    if (puff) {
        // Done before Respawn moves the target, so the puff appears where it was hit.
        puff->GetTransform().SetPosition(GetTransform().Position());
        puff->Play();
    }
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::MonsterHit, world.random));
    // The upper end is exclusive, hence the + 1: with 5 and 8 the draw is Range(5, 9), giving 5 to
    // 8.
    if (Inventory* striker = other.Object().GetComponentInParent<Inventory>())
        striker->AddScore(world.random.Range(minPoints, maxPoints + 1));
    Respawn();
}

void PracticeTarget::Respawn() {
    Random& random = GetWorld().random;
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float radius = random.Range(minRadius, maxRadius);
    // Height stays the centre's: angle 0 with radius 3 gives centre + (3, 0, 0).
    const glm::vec3 spot = centre + radius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    if (NavAgent* agent = GetComponent<NavAgent>()) {
        agent->Warp(spot);
    } else {
        GetTransform().SetPosition(spot);
    }
}

} // namespace pombel
