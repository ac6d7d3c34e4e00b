/*
 * Works out what a round paid by comparing the saved progress before and after its results.
 * RoundEnded takes the first reading and arms the watch, AfterFrame is polled until the continue
 * button takes presses, and Line takes the second reading and words the difference. Gutos gained
 * and the place come from the results overlay itself, so Line has to be called while that overlay
 * still exists.
 */
#include "app/PayoutWatch.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "game/common/SavedKeys.h"
#include "game/progression/IdList.h"
#include "game/progression/ResourceManager.h"
#include "game/round_ui/InGameUIManager.h"

namespace pombel {

namespace {

// A granted reward as the line shows it: "bp_gutos_150 (150 Gutos)".
std::string Describe(World& world, const std::string& id, const std::string& worn) {
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    const BattlePassSO* reward = catalogue ? catalogue->GetBattlePassItem(id) : nullptr;
    // Without a catalogue, or for an id it doesn't know, the bare id is still printed, so no
    // reward drops out of the line.
    if (!reward) return id;
    if (reward->type == BattlePassItemType::Gear) {
        const bool wearing = IdList::Contains(worn, reward->itemId);
        return fmt::format("{} ({}{})", id, reward->itemId, wearing ? ", worn" : "");
    }
    return fmt::format("{} ({} {})", id, reward->amount, BattlePassItemTypeName(reward->type));
}

std::string Saved(const SavedProgress& saved) {
    return fmt::format("Gutos {}, Crowns {}, experience {}, level {}, battle pass {}", saved.gutos,
                       saved.crowns, saved.experience, saved.level, saved.battlePass.size());
}

} // namespace

SavedProgress SavedProgress::Read(World& world) {
    const KeyValueStore& store = Store(world);
    SavedProgress saved;
    saved.gutos = store.GetInt(SavedKeys::Gutos);
    saved.crowns = store.GetInt(SavedKeys::Crowns);
    saved.experience = store.GetInt(SavedKeys::AccumulatedExperience);
    saved.level = store.GetInt(SavedKeys::Level);
    saved.battlePass = IdList::NonEmptyIds(store.GetString(SavedKeys::UnlockedBattlePassItems));
    // Only the number of unlocked items is kept, while the worn gear stays as the saved text,
    // which Describe searches for an item's id.
    saved.unlockedGear =
        static_cast<int>(IdList::NonEmptyIds(store.GetString(SavedKeys::UnlockedGear)).size());
    saved.currentGear = store.GetString(SavedKeys::CurrentGear);
    return saved;
}

// Must run before the results write their rewards, since whatever is already saved here counts as
// old. Clearing the done flag arms AfterFrame, which returns false until then.
void PayoutWatch::RoundEnded(World& world, int ended) {
    overlay = InGameUIManager::Instance(world);
    round = ended;
    done = false;
    before = SavedProgress::Read(world);
}

bool PayoutWatch::AfterFrame() {
    if (done || !overlay) return false;
    const Button* next = overlay->results.continueButton.Get();
    if (!next || !next->IsInteractable()) return false;
    done = true;
    return true;
}

// Also true before any round has ended, as no overlay is held yet.
bool PayoutWatch::Left(World& world) const {
    const InGameUIManager* results = overlay.Get();
    return !results || InGameUIManager::Instance(world) != results;
}

std::string PayoutWatch::Line(World& world) const {
    const SavedProgress after = SavedProgress::Read(world);
    const InGameUIManager* results = overlay.Get();
    // With the overlay gone this is 0, and the whole gain would show up as video Gutos below.
    const int gutos = results ? results->gainedGutos : 0;
    const int crowns = results && results->placeIndex == 0 ? InGameUIManager::CrownsForAWin : 0;
    const int experience = after.experience - before.experience;

    std::vector<std::string> granted;
    int rewardGutos = 0;
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    // Rewards are saved in the order granted, so the new ones are those past the old length: with
    // 3 before and 5 after, indices 3 and 4.
    for (size_t i = before.battlePass.size(); i < after.battlePass.size(); ++i) {
        const std::string& id = after.battlePass[i];
        granted.push_back(Describe(world, id, after.currentGear));
        const BattlePassSO* reward = catalogue ? catalogue->GetBattlePassItem(id) : nullptr;
        if (reward && reward->type == BattlePassItemType::Gutos) rewardGutos += reward->amount;
    }
    // The video bonus is what remains of the rise in Gutos. From 100 to 450 with 50 for the round
    // and a 150 reward leaves 150. Any other change to the saved Gutos in between would land here
    // too.
    const int video = after.gutos - before.gutos - gutos - rewardGutos;
    std::string line = fmt::format("pay-out, round {}: Gutos {}", round, gutos);
    if (video != 0) line += fmt::format(" (video +{})", video);
    line += fmt::format(", crowns {}, experience {}, level {} -> {}, rewards ", crowns, experience,
                        before.level, after.level);
    for (size_t i = 0; i < granted.size(); ++i)
        line += (i > 0 ? ", " : "") + granted[i];
    if (granted.empty()) line += "none";
    line += "; saved " + Saved(after) + "\n";
    return line;
}

// Reads the save afresh and needs no round, so it can close a run at any point. A dash stands for
// no gear worn.
std::string PayoutWatch::Totals(World& world) {
    const SavedProgress saved = SavedProgress::Read(world);
    return fmt::format("saved totals: {}, gear unlocked {}, wearing {}\n", Saved(saved),
                       saved.unlockedGear, saved.currentGear.empty() ? "-" : saved.currentGear);
}

} // namespace pombel
