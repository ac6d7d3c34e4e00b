#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Targetable;
class Transform;
class World;

// Keeps the arena populated while a round runs. It builds a fixed pool of
// monsters at creation, before the round, from the monster templates, and
// while the round runs enables one every `timer` seconds at a spawn point
// until the whole pool is out; a killed monster comes back to the pool and
// out again. The three power-up kinds are made fresh on their own timers,
// at most three of each lying about. At the round's end it stops and the
// monsters out stand still.
class Spawner : public Component {
public:
    // The round's spawner, or null.
    static Spawner* Instance(World& world);

    // Scene data.
    std::vector<std::string> prefabs; // monster templates, each carrying a Targetable
    std::string bonusExpPrefab;
    std::string invulnerabilityPrefab;
    std::string speedBoostPrefab;
    float timer = 0.3f;         // seconds between monster spawns
    float timerBonusExp = 5.0f; // seconds between each power-up kind's spawns
    float timerInvulnerability = 5.0f;
    float timerSpeedBoost = 5.0f;
    int poolSize = 50; // also the most monsters out at once
    // The candidate spawn points; when the scene gives none, the loaded
    // arena's list is read before the first frame.
    std::vector<glm::vec3> spawnPositions;
    // A spawn point is drawn until one suits; after this many draws the
    // spawn is skipped with an error rather than the game hanging on data
    // with no suitable point.
    int maxPositionDraws = 10000;

    // Kept by the spawner.
    std::vector<Ref<SceneObject>> characters; // every fighter present at creation
    float timeLeft = 0.0f;
    int spawnablesCount = 0; // monsters out of the pool
    float timeLeftBonusExp = 0.0f;
    int bonusExpCount = 0;
    float timeLeftInvulnerability = 0.0f;
    int invulnerabilityCount = 0;
    float timeLeftSpeedBoost = 0.0f;
    int speedBoostCount = 0;

    static constexpr int MaxItemsOfAKind = 3;
    static constexpr float NearDistance = 1.0f;

    // The pooled monsters in creation order; never shrinks.
    const std::vector<Ref<Targetable>>& Pool() const { return pool; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // A dying monster comes back: counted out and deactivated.
    void ReturnPooledObject(Targetable& pooledObject);
    void BonusExpPickedUp() { --bonusExpCount; }
    void InvulnerabilityPickedUp() { --invulnerabilityCount; }
    void SpeedBoostPickedUp() { --speedBoostCount; }

    // The active pooled monster closest to `seeker` (ties: the earlier in
    // the pool), or null when none is out. Valid for this frame.
    Transform* FindClosestSpawnableWorldPosition(const Transform& seeker) const;
    // A point clear of every pooled monster (out or lying where it died),
    // or else clear of every fighter.
    bool IsPositionSuitable(const glm::vec3& pos) const;
    // Places and enables the first monster of the pool not out; null when
    // no spawn point suits or none is left.
    Targetable* GetPooledObject();
    // Adds one monster of a template drawn at random to the pool, inactive.
    void Spawn();
    // The whole pool: `poolSize` calls of Spawn.
    void CreatePool();
    void SpawnBonusExp();
    void SpawnInvulnerability();
    void SpawnSpeedBoost();

private:
    std::optional<glm::vec3> DrawSpawnPosition();
    void SpawnItem(const std::string& prefab, int& count);
    void TickItems(int& count, float& left, float interval, const std::string& prefab);
    void HaltMonsters();

    std::vector<Ref<Targetable>> pool;
    bool roundWasRunning = false;
    bool reportedNoPosition = false;
};

} // namespace pombel
