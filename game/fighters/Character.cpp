/*
 * Holds one fighter's round state (name, score, stun, shield, speed boost) and mirrors it into the
 * panels, texts, effects and weapon colliders that are attached; those left unset are skipped. The
 * speed boost counts down in Update, while invulnerability is timed by a tween that ends in
 * RemoveInvulnerable. FindWeapons caches the colliders that SetStunned switches, so it has to run
 * again whenever the weapons change; Start and GameStart both call it.
 */
#include "game/fighters/Character.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/ScoreManager.h"
#include "game/fighters/ScorePanel.h"
#include "game/fighters/Weapon.h"

namespace pombel {

namespace {
constexpr const char* GameEndMessage = "GameEnd";
}

void Character::Awake() {
    // An inventory already assigned is kept; the object's own is only looked up when there is
    // none.
    if (!inventory) inventory = GetComponent<Inventory>();
    if (scorePanel) scorePanel->SetColor(color);
    if (collectedTMP) collectedTMP->SetText("0");
    // The event bus's "GameEnd" reaches every component of the object.
    HandleMessage(GameEndMessage, [this](const std::any&) { GameEnd(); });
}

void Character::Start() {
    FindWeapons();
}

void Character::Update() {
    // The guard makes the boost end once, on the frame the time crosses zero, and leaves an idle
    // fighter alone.
    if (speedTimeLeft > 0.0f) {
        speedTimeLeft -= GetTime().deltaTime;
        // Stays at the small non-positive value it reached.
        if (speedTimeLeft <= 0.0f) speedBoosted = false;
    }
}

void Character::FindWeapons() {
    // Cleared first, so a repeated call lists no collider twice. A weapon without a collider is
    // left out.
    weapons.clear();
    for (Weapon* weapon : Object().GetComponentsInChildren<Weapon>()) {
        if (Collider* collider = weapon->Object().GetComponentInChildren<Collider>())
            weapons.emplace_back(collider);
    }
}

void Character::SetName(const std::string& name) {
    characterName = name;
    if (nameTMP) {
        nameTMP->SetText(name);
        // The plate round the name fits it before this frame is drawn.
        if (RectTransform* rect = nameTMP->Rect()) {
            if (RectTransform* plate = rect->ParentRect()) LayoutRebuilder::ForceRebuild(*plate);
        }
    }
    if (scorePanel) scorePanel->SetName(name);
}

void Character::SetStunned(bool active) {
    stunned = active;
    // Works from the cached list: a weapon added since the last FindWeapons keeps its collider as
    // it is. Ending a stun enables every listed collider, whatever its state was before.
    for (const Ref<Collider>& weapon : weapons) {
        if (weapon) weapon->SetEnabled(!active);
    }
    if (!stunParticleSystem) return;
    if (active) {
        stunParticleSystem->Play();
    } else {
        stunParticleSystem->Stop(true);
    }
}

void Character::SetInvulnerable() {
    invulnerable = true;
    if (shieldsGameobject) shieldsGameobject->SetActive(true);
    TweenManager& tweens = Tweens(GetWorld());
    const std::string id = InvulnerabilityId();
    // The earlier countdown has to go first, or its completion would strip a shield renewed in the
    // meantime before its full time. The tween's 0 to 1 value is not used; it serves as a clock.
    tweens.Kill(id);
    tweens.FromTo(0.0f, 1.0f, InvulnerableSeconds).SetId(id).SetTarget(*this).OnComplete([this] {
        RemoveInvulnerable();
    });
}

void Character::RemoveInvulnerable() {
    invulnerable = false;
    if (shieldsGameobject) shieldsGameobject->SetActive(false);
}

void Character::SetSpeedBoost() {
    speedBoosted = true;
    // Set, not added: a boost taken with 1 s left runs SpeedBoostSeconds from now, not 1 s longer.
    speedTimeLeft = SpeedBoostSeconds;
}

void Character::AddScore(int amount) {
    // The total changes before the panel shows it and the ranking is told. A negative amount
    // lowers it, with no floor at 0.
    score += amount;
    ShowFadingScore(amount);
    if (scorePanel) scorePanel->SetScore(score);
    if (ScoreManager* ranking = ScoreManager::Instance(GetWorld())) ranking->UpdateScores();
}

// Shows the change as a text that rises and fades under the given parent. The sign is written
// separately from the absolute value, so 5 reads "+5" and -3 reads "-3".
void Character::ShowFadingScore(int amount) {
    if (fadingScorePrefab.empty() || !fadingScoreParentTransform) return;
    World& world = GetWorld();
    const Ref<SceneObject> copy = Prefabs(world).Instantiate(
        world, fadingScorePrefab, &fadingScoreParentTransform->GetTransform());
    if (!copy) return;
    Text* text = copy->GetComponentInChildren<Text>();
    RectTransform* rect = copy->GetComponent<RectTransform>();
    if (!text || !rect) return;
    // A drop of 0 reads "-0".
    text->SetText((amount > 0 ? "+" : "-") + std::to_string(std::abs(amount)));
    TweenAnchorPosY(*rect, FadingRise, FadingSeconds).SetRelative().SetEase(Ease::Linear);
    // Both tweens last FadingSeconds, so the copy is destroyed when the rise is over too. The
    // captured Ref is tested because the copy may already be gone by then.
    TweenAlpha(*text, 0.0f, FadingSeconds).SetEase(Ease::InQuad).OnComplete([copy] {
        if (copy) copy->Destroy();
    });
}

void Character::ResetScore() {
    score = 0;
    if (inventory) inventory->ResetScore();
}

void Character::UpdateMoney() {
    if (collectedTMP && inventory)
        collectedTMP->SetText(std::to_string(inventory->CollectedCount()));
}

void Character::UpdateScorePanelTransform(const glm::vec2& newPosition,
                                          const glm::vec2& /*newSize*/) {
    if (scorePanel) scorePanel->Reposition(newPosition);
}

void Character::UpdatePlace(int place) {
    if (scorePanel) scorePanel->SetPlace(place);
}

void Character::GameStart() {
    // Collected again so that weapons put on since Start are among those a stun disables.
    FindWeapons();
}

void Character::GameEnd() {
    // Uses the same id as SetInvulnerable, so a countdown still running at the round's end is
    // stopped.
    Tweens(GetWorld()).Kill(InvulnerabilityId());
}

void Character::SetActiveShadow(bool active) {
    if (shadowGameobject) shadowGameobject->SetActive(active);
}

} // namespace pombel
