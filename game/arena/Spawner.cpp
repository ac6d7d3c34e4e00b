/*
 * Keeps a fixed pool of monsters and a few loose power-ups in play while the round runs. Awake
 * registers the instance, notes the fighters and fills the pool with inactive copies; Start
 * settles the spawn points. From then on Update runs the countdowns, GetPooledObject enables a
 * pooled monster and ReturnPooledObject puts it back, while power-ups are instantiated anew and
 * counted off through the PickedUp calls. The monster count and the item counts decide whether a
 * countdown runs, so an object must be counted in and out exactly once.
 */
#include "game/arena/Spawner.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/ArenaSpawnList.h"
#include "game/arena/Monster.h"
#include "game/arena/Targetable.h"
#include "game/fighters/Character.h"
#include "game/game_state/GameManager.h"

namespace pombel {

namespace {

glm::quat RandomYaw(Random& random) {
    return Transform::FromEuler({0.0f, random.Range(0.0f, 360.0f), 0.0f});
}

// Strictly less: points exactly NearDistance (1.0) apart are not near.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b) < Spawner::NearDistance;
}

} // namespace

Spawner* Spawner::Instance(World& world) {
    return InstanceOf<Spawner>(world);
}

void Spawner::Awake() {
    World& world = GetWorld();
    Instances(world).Set(*this);
    // Gathered once, here: IsPositionSuitable tests against this list, so a fighter created later
    // is not considered by it.
    for (Character* fighter : world.FindObjectsOfType<Character>())
        characters.emplace_back(fighter->Object());
    CreatePool();
}

void Spawner::Start() {
    // Points set in the scene win over the arena's list.
    if (!spawnPositions.empty()) return;
    if (const ArenaSpawnList* arena = ArenaSpawnList::Of(GetWorld()))
        spawnPositions = arena->positions;
    if (spawnPositions.empty())
        Log::Error("{}: no arena spawn positions are loaded; nothing will spawn.", ToString());
}

void Spawner::CreatePool() {
    // Made inactive inside one build scope, so none wakes (or joins the
    // crowd) before it is first placed.
    World::BuildScope build(GetWorld());
    for (int i = 0; i < poolSize; ++i)
        Spawn();
}

// Range leaves out its upper bound, so with 3 templates the index is 0, 1 or 2. The copy is
// deactivated before the build scope closes, so a call from outside CreatePool also adds a monster
// that has not woken.
void Spawner::Spawn() {
    if (prefabs.empty()) return;
    World& world = GetWorld();
    const std::string& prefab =
        prefabs[static_cast<size_t>(world.random.Range(0, static_cast<int>(prefabs.size())))];
    World::BuildScope build(world);
    const Ref<SceneObject> copy = Prefabs(world).Instantiate(world, prefab);
    if (!copy) return; // the registry logged why
    copy->SetActive(false);
    if (Targetable* pooled = copy->GetComponent<Targetable>()) {
        pool.emplace_back(*pooled);
    } else {
        Log::Error("{}: template '{}' carries no Targetable; it is not pooled.", ToString(),
                   prefab);
        copy->Destroy();
    }
}

void Spawner::Update() {
    if (!GameManager::GameStarted(GetWorld())) {
        // Halts only on the first frame after a running round; the countdowns keep their values.
        if (roundWasRunning) HaltMonsters();
        roundWasRunning = false;
        return;
    }
    roundWasRunning = true;
    const float dt = GetTime().deltaTime;
    // timeLeft starts at 0, so the first monster is due on the first running frame. The countdown
    // restarts even when GetPooledObject yields nothing, so a failed spawn is tried again after
    // `timer` seconds, not on the next frame.
    if (spawnablesCount < poolSize) {
        if (timeLeft <= 0.0f) {
            GetPooledObject();
            timeLeft = timer;
        } else {
            timeLeft -= dt;
        }
    }
    TickItems(invulnerabilityCount, timeLeftInvulnerability, timerInvulnerability,
              invulnerabilityPrefab);
    TickItems(bonusExpCount, timeLeftBonusExp, timerBonusExp, bonusExpPrefab);
    TickItems(speedBoostCount, timeLeftSpeedBoost, timerSpeedBoost, speedBoostPrefab);
}

// At the cap the countdown stands; it goes on from there once one is taken.
void Spawner::TickItems(int& count, float& left, float interval, const std::string& prefab) {
    if (count >= MaxItemsOfAKind) return;
    // Time past zero is dropped: a countdown that reached -0.01 with an interval of 5 restarts at
    // 5, not 4.99.
    if (left <= 0.0f) {
        SpawnItem(prefab, count);
        left = interval;
    } else {
        left -= GetTime().deltaTime;
    }
}

// The round is over: whatever is out stands still where it is.
void Spawner::HaltMonsters() {
    for (const Ref<Targetable>& pooled : pool) {
        if (!pooled || !pooled->Object().ActiveInHierarchy()) continue;
        if (Monster* monster = pooled->GetComponent<Monster>()) monster->GameEnd();
    }
}

std::optional<glm::vec3> Spawner::DrawSpawnPosition() {
    Random& random = GetWorld().random;
    const int count = static_cast<int>(spawnPositions.size());
    // An empty list skips the loop and ends in the error below with 0 draws.
    for (int draw = 0; count > 0 && draw < maxPositionDraws; ++draw) {
        const glm::vec3& p = spawnPositions[static_cast<size_t>(random.Range(0, count))];
        if (pool.empty() || IsPositionSuitable(p)) return p;
    }
    if (!reportedNoPosition) {
        reportedNoPosition = true;
        Log::Error("{}: no suitable spawn position among {} after {} draws; the spawn is "
                   "skipped (later skips are not logged).",
                   ToString(), count, count > 0 ? maxPositionDraws : 0);
    }
    return std::nullopt;
}

// A monster rules a point out only together with a fighter: with a monster 0.5 away, the point
// still suits unless some fighter is also closer than 1.0. Inactive pooled monsters count too, at
// the place where they stand.
bool Spawner::IsPositionSuitable(const glm::vec3& pos) const {
    const bool monsterNear = std::any_of(pool.begin(), pool.end(), [&](const Ref<Targetable>& t) {
        return t && Near(t->GetTransform().Position(), pos);
    });
    if (!monsterNear) return true;
    return std::none_of(characters.begin(), characters.end(), [&](const Ref<SceneObject>& c) {
        return c && Near(c->GetTransform().Position(), pos);
    });
}

Targetable* Spawner::GetPooledObject() {
    // Drawn before anything changes, so a failed draw leaves the pool and its count untouched.
    const std::optional<glm::vec3> p = DrawSpawnPosition();
    if (!p) return nullptr;
    const auto next = std::find_if(pool.begin(), pool.end(), [](const Ref<Targetable>& t) {
        return t && !t->Object().ActiveSelf();
    });
    if (next == pool.end()) return nullptr;
    Targetable& pooled = **next;
    ++spawnablesCount;
    Transform& t = pooled.GetTransform();
    t.SetPosition(*p);
    t.SetRotation(RandomYaw(GetWorld().random));
    // Enabling makes this point the centre of its wandering.
    pooled.Object().SetActive(true);
    return &pooled;
}

void Spawner::ReturnPooledObject(Targetable& pooledObject) {
    // Counted once, whoever asks twice.
    if (!pooledObject.Object().ActiveSelf()) return;
    // A Targetable from outside the pool was never counted out, so it must not lower the count.
    if (std::find(pool.begin(), pool.end(), &pooledObject) == pool.end()) return;
    --spawnablesCount;
    pooledObject.Object().SetActive(false);
}

void Spawner::SpawnBonusExp() {
    // The cap of MaxItemsOfAKind is tested in TickItems, not on this path, and the kind's
    // countdown is left alone.
    SpawnItem(bonusExpPrefab, bonusExpCount);
}

void Spawner::SpawnInvulnerability() {
    SpawnItem(invulnerabilityPrefab, invulnerabilityCount);
}

void Spawner::SpawnSpeedBoost() {
    SpawnItem(speedBoostPrefab, speedBoostCount);
}

// The spawn point gives the place on the ground, the template the height.
void Spawner::SpawnItem(const std::string& prefab, int& count) {
    if (prefab.empty()) return;
    const std::optional<glm::vec3> p = DrawSpawnPosition();
    if (!p) return;
    World& world = GetWorld();
    const Ref<SceneObject> copy = Prefabs(world).Instantiate(world, prefab);
    if (!copy) return;
    // Counted only once the copy exists; the matching PickedUp call takes it off again.
    ++count;
    Transform& t = copy->GetTransform();
    t.SetPosition({p->x, t.Position().y, p->z});
    t.SetRotation(RandomYaw(world.random));
}

Transform* Spawner::FindClosestSpawnableWorldPosition(const Transform& seeker) const {
    const glm::vec3 from = seeker.Position();
    Transform* closest = nullptr;
    float best = 0.0f;
    for (const Ref<Targetable>& pooled : pool) {
        if (!pooled || !pooled->Object().ActiveInHierarchy()) continue;
        Transform& t = pooled->GetTransform();
        const glm::vec3 d = t.Position() - from;
        // Squared lengths sort in the same order as lengths and spare the square root.
        const float squared = glm::dot(d, d);
        // Strictly closer only: ties keep the pool's order.
        if (!closest || squared < best) {
            closest = &t;
            best = squared;
        }
    }
    return closest;
}

} // namespace pombel
