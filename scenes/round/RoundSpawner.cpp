/*
 * Creates the scene's Spawner and copies the round's templates, intervals and pool size into its
 * public fields.
 */
#include "scenes/round/RoundSpawner.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/arena/Spawner.h"
#include "game/common/TemplateIds.h"

namespace pombel {

namespace {

// The spawner's scene data.
struct RoundSpawnerData {
    // Copied from begin to end, so another monster needs only a larger bound and its id here.
    const char* monsters[3] = {PrefabId::Slime, PrefabId::Ghost, PrefabId::Egglet};
    float monsterSeconds = 0.3f;
    // Goes into three separate timers, so a change here shifts all three power-ups together.
    float powerUpSeconds = 5.0f; // each kind
    int poolSize = 50;
};
const RoundSpawnerData Data;

} // namespace

// The Spawner belongs to the object created here; BuildMainScene ignores the returned reference.
Spawner& BuildRoundSpawner(Scene& scene) {
    Spawner& spawner = scene.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.prefabs.assign(std::begin(Data.monsters), std::end(Data.monsters));
    spawner.bonusExpPrefab = PrefabId::BonusExpItem;
    spawner.invulnerabilityPrefab = PrefabId::InvulnerabilityItem;
    spawner.speedBoostPrefab = PrefabId::SpeedBoostItem;
    spawner.timer = Data.monsterSeconds;
    spawner.timerBonusExp = Data.powerUpSeconds;
    spawner.timerInvulnerability = Data.powerUpSeconds;
    spawner.timerSpeedBoost = Data.powerUpSeconds;
    spawner.poolSize = Data.poolSize;
    return spawner;
}

} // namespace pombel
