#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class Collider;
class Inventory;
class ParticleEffect;
class RectTransform;
class ScorePanel;
class Text;

// The record every fighter of a round carries, the player's and each
// bot's: name and color, the round score, the stun, invulnerability and
// speed-boost states, the floating score texts and the link to its row on
// the live scoreboard. Scores change only through the fighter's Inventory.
class Character : public Component, public RoundStartReceiver {
public:
    // Scene data.
    glm::vec4 color{1.0f};
    Ref<Text> nameTMP;
    Ref<Text> collectedTMP;
    Ref<Inventory> inventory;
    Ref<SceneObject> shadowGameobject;
    Ref<SceneObject> shieldsGameobject; // shown exactly while invulnerable
    Ref<ParticleEffect> stunParticleSystem;
    Ref<ScorePanel> scorePanel;
    std::string fadingScorePrefab;                 // template id of the floating score text
    Ref<RectTransform> fadingScoreParentTransform; // where floating texts are made
    std::string characterName;
    // The trigger colliders of the fighter's weapons, disabled while stunned.
    std::vector<Ref<Collider>> weapons;
    float speedTimeLeft = 0.0f;

    static constexpr float InvulnerableSeconds = 2.0f;
    static constexpr float SpeedBoostSeconds = 3.0f;
    static constexpr float FadingRise = 40.0f; // canvas units
    static constexpr float FadingSeconds = 1.0f;
    static constexpr const char* InvulnerabilityPrefix = "Invulnerability";

    const glm::vec4& Color() const { return color; }
    const std::string& CharacterName() const { return characterName; }
    int Score() const { return score; }
    bool IsStunned() const { return stunned; }
    bool IsInvulnerable() const { return invulnerable; }
    bool IsSpeedBoosted() const { return speedBoosted; }
    // "Invulnerability" followed by the name: unique per fighter in a round.
    std::string InvulnerabilityId() const { return InvulnerabilityPrefix + characterName; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetName(const std::string& name);
    // Weapons off and the stun stars on, or the reverse.
    void SetStunned(bool active);
    // Invulnerable for 2 s from now (a second call restarts the 2 s).
    void SetInvulnerable();
    void RemoveInvulnerable();
    // 3 s of speed boost from now; the movers apply it.
    void SetSpeedBoost();
    // Only through Inventory: the score, a floating "+n"/"-n", the row, the ranking.
    void AddScore(int amount);
    void ResetScore();
    void UpdateMoney();
    // Moves the row; the size is worked out but not applied.
    void UpdateScorePanelTransform(const glm::vec2& newPosition, const glm::vec2& newSize);
    void UpdatePlace(int place);
    // Round start: the weapons as the fighter now holds them.
    void GameStart();
    // An invulnerability then running stays on.
    void GameEnd();
    void SetActiveShadow(bool active);

    RoundStartStep StartStep() const override { return RoundStartStep::Fighter; }
    void OnRoundStart() override { GameStart(); }

private:
    void FindWeapons();
    void ShowFadingScore(int amount);

    int score = 0;
    bool stunned = false;
    bool invulnerable = false;
    bool speedBoosted = false;
};

} // namespace pombel
