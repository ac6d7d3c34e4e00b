/*
 * Keeps a fighter's coin count in step with the score of its Character. A stun takes coins from
 * the victim through DropCoins and passes them to the attacker's Inventory through AddScore. Bonus
 * experience is gathered apart from both, from star triggers.
 */
#include "game/fighters/Inventory.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/GameTags.h"
#include "game/fighters/BonusExperienceSource.h"
#include "game/fighters/Character.h"

namespace pombel {

namespace {

const BonusExperienceSource* SourceOf(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        // A component already being destroyed can still be in the list, so it is passed over.
        if (component->IsDestroying()) continue;
        if (auto* source = dynamic_cast<const BonusExperienceSource*>(component.get()))
            return source;
    }
    return nullptr;
}

} // namespace

void Inventory::Awake() {
    owner = GetComponent<Character>();
    if (owner) owner->UpdateMoney();
}

void Inventory::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Star)) return;
    // The pick-up is still there in this frame, so its amount can be read.
    if (const BonusExperienceSource* star = SourceOf(other.Object()))
        collectedBonusExperience += star->Amount();
}

void Inventory::AddScore(int count) {
    // The coins are counted even without a Character; only the score needs one.
    collectedCount += count;
    if (!owner) return;
    owner->AddScore(count);
    owner->UpdateMoney();
}

void Inventory::DropCoinsTo(const SceneObject& blade) {
    const int dropped = DropCoins();
    if (Inventory* attacker = blade.GetComponentInParent<Inventory>()) attacker->AddScore(dropped);
}

int Inventory::DropCoins() {
    // With 35 coins the fighter loses 20 and keeps 15; with 7 it loses all 7.
    const int dropped = std::min(collectedCount, MaxDrop);
    collectedCount -= dropped;
    if (owner) {
        owner->AddScore(-dropped);
        owner->UpdateMoney();
    }
    return dropped;
}

void Inventory::ResetScore() {
    collectedCount = 0;
}

} // namespace pombel
