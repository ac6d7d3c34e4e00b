/*
 * Holds the achievement records and puts the next one to earn on the panel. Awake fills the full
 * list through Load if it is still empty, then copies the incomplete ones into lockedAchievements;
 * Setup picks from that list through PickNext, so it has to run after Awake. Load also links the
 * records into chains and cuts any loop, which the recursive completion checks rely on to come to
 * an end.
 */
#include "game/progression/AchievementManager.h"

#include <map>
#include <set>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/game_state/NotificationManager.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementPanel.h"

namespace pombel {

namespace {

// True when following `id`'s prerequisites from `start` comes back to it.
bool Loops(const std::map<std::string, Achievement*>& byId, const Achievement& start) {
    // An empty or unknown prerequisite ends the walk. If A and B require each other, the walk from
    // A meets B, then A again, and reports a loop. If C requires A, the walk from C goes A, B, A
    // and stops at the repeated id with false, because C is not part of the loop; without `seen`
    // it would circle forever.
    std::set<std::string> seen{start.id};
    for (auto at = byId.find(start.requiredId); at != byId.end();
         at = byId.find(at->second->requiredId)) {
        if (at->second->id == start.id) return true;
        if (!seen.insert(at->second->id).second) return false; // a loop further up
    }
    return false;
}

} // namespace

AchievementManager* AchievementManager::Instance(World& world) {
    return InstanceOf<AchievementManager>(world);
}

void AchievementManager::Awake() {
    World& world = GetWorld();
    Instances(world).Set(*this);
    NotificationManager::Of(world).Subscribe(*this, GameEndEvent);
    // The scene may hand over the records it already read for its chooser.
    if (allAchievements.empty())
        allAchievements = Load(Config(world).paths.ResourceDir(), achievementsRelativePath);
    const KeyValueStore& store = Store(world);
    lockedAchievements.clear();
    for (const auto& achievement : allAchievements) {
        if (!achievement->IsComplete(store)) lockedAchievements.push_back(achievement);
    }
}

void AchievementManager::OnDestroy() {
    // Pairs with the subscription in Awake, which handed this object to the notification manager.
    NotificationManager::Of(GetWorld()).Unsubscribe(*this, GameEndEvent);
}

void AchievementManager::Setup() {
    // Nothing locked is a normal state, but PickNext would count no candidates and log an error
    // for it.
    if (lockedAchievements.empty()) return;
    const auto next = PickNext(lockedAchievements, Store(GetWorld()));
    if (next && nextAchievementPanel) nextAchievementPanel->SetNextAchievement(next);
}

std::shared_ptr<const Achievement> AchievementManager::PickNext(const Records& locked,
                                                                const KeyValueStore& store) {
    std::shared_ptr<const Achievement> found;
    int candidates = 0;
    for (const auto& achievement : locked) {
        // The locked list dates from Awake and the counts may have grown since, so completion is
        // asked of the store again. In a chain A, B, C with only A complete, B is the one
        // candidate: C still waits for B.
        if (!achievement->ArePrerequisitesComplete(store) || achievement->IsComplete(store))
            continue;
        ++candidates;
        if (!found) found = achievement;
    }
    if (candidates == 1) return found;
    if (candidates == 0) {
        Log::Error("Achievements: {} are locked but none is next; the chain is broken",
                   locked.size());
    } else {
        Log::Error("Achievements: {} are next at once; the achievements must form one chain",
                   candidates);
    }
    return nullptr;
}

AchievementManager::Records AchievementManager::Load(const std::filesystem::path& resourceDir,
                                                     const std::string& folder) {
    const ResourceLoader loader(resourceDir);
    // Kept non-const so that the links can be set below; `records` shares the same objects as
    // const.
    std::vector<std::shared_ptr<Achievement>> made;
    for (const ResourceRecord& record : loader.LoadAll(folder)) {
        std::string problem;
        std::optional<Achievement> parsed = Achievement::Parse(record.data, problem);
        if (!parsed) {
            // A skipped record is also missing for those that require it, which then lose their
            // prerequisite below.
            Log::Error("Achievement {} skipped: {}", record.file.string(), problem);
            continue;
        }
        made.push_back(std::make_shared<Achievement>(std::move(*parsed)));
    }
    std::map<std::string, Achievement*> byId;
    std::map<std::string, std::shared_ptr<Achievement>> shared;
    Records records;
    for (const auto& achievement : made) {
        // emplace leaves an existing entry alone, so a repeated id stays out of the maps and out
        // of `records`.
        if (!byId.emplace(achievement->id, achievement.get()).second) {
            Log::Error("Achievement \"{}\" is defined twice; the first is kept", achievement->id);
            continue;
        }
        shared[achievement->id] = achievement;
        records.push_back(achievement);
    }
    // Runs in id order and clears links as it goes, so a loop is cut only once. If A and B require
    // each other, A is cleared first; the walk from B then ends at A, and B still requires A.
    for (const auto& [id, achievement] : shared) {
        if (achievement->requiredId.empty()) continue;
        const auto prerequisite = shared.find(achievement->requiredId);
        if (prerequisite == shared.end()) {
            Log::Error("Achievement \"{}\" requires \"{}\", which does not exist; it requires "
                       "nothing",
                       id, achievement->requiredId);
            achievement->requiredId.clear();
        } else if (Loops(byId, *achievement)) {
            Log::Error("Achievement \"{}\" requires itself through its chain; it requires nothing",
                       id);
            achievement->requiredId.clear();
        }
    }
    // Linking waits until the loops are cut: shared pointers in a ring would keep each other
    // alive, and IsComplete would recurse without end. Unknown ids are cleared by now too, so the
    // lookup finds an entry and adds none.
    for (const auto& [id, achievement] : shared) {
        if (!achievement->requiredId.empty())
            achievement->requiredAchievement = shared[achievement->requiredId];
    }
    return records;
}

std::shared_ptr<const Achievement> AchievementManager::Find(const Records& records,
                                                            const std::string& id) {
    for (const auto& achievement : records) {
        if (achievement->Id() == id) return achievement;
    }
    return nullptr;
}

} // namespace pombel
