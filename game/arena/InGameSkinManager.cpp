/*
 * Dresses the player's fighter and the display model in the saved gear, and hands out looks and
 * names to the bots. Awake reads the saved ids and passes them through Equip to Wear, which puts
 * each item on the model and records it in slots and equippedGearIDs. Those two records are shared
 * by both models and must change together, because Equip saves the list from them. Unlocking is
 * separate: it only extends the stored list of unlocked ids and wears nothing.
 */
#include "game/arena/InGameSkinManager.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Equipment.h"
#include "game/game_state/SoundManager.h"
#include "game/progression/IdList.h"
#include "game/progression/Outfit.h"
#include "game/progression/ResourceManager.h"

namespace pombel {

namespace {
constexpr ItemSlot WornSlots[] = {ItemSlot::Weapon, ItemSlot::Head, ItemSlot::Chest, ItemSlot::Legs,
                                  ItemSlot::Feet};
} // namespace

InGameSkinManager* InGameSkinManager::Instance(World& world) {
    return InstanceOf<InGameSkinManager>(world);
}

void InGameSkinManager::Awake() {
    Instances(GetWorld()).Set(*this);
    // Reset before the early return below, so gear put on later starts from empty slots even when
    // nothing was saved.
    slots.clear();
    for (ItemSlot slot : WornSlots)
        slots[slot] = "";
    names.clear();
    equippedGearIDs.clear();

    const std::string saved = Store(GetWorld()).GetString(SavedKeys::CurrentGear);
    // Nothing saved: both models keep their templates' look, and nothing is written.
    if (saved.empty()) return;
    const std::vector<std::string> ids = IdList::NonEmptyIds(saved);
    if (equipment) {
        Equip(*equipment, ids);
    } else {
        Log::Error("{}: no player's fighter model to dress", ToString());
    }
    // The second pass wears the same ids again without doubling them, since Wear removes an id
    // before appending it: [A, B] becomes [B, A] and then [A, B].
    if (renderSkinEquipment) {
        Equip(*renderSkinEquipment, ids);
    } else {
        Log::Error("{}: no display model of the player's look to dress", ToString());
    }
}

std::string InGameSkinManager::GetRandomSkinPrefab() {
    if (skinPrefabs.empty()) {
        Log::Error("{}: no bot looks to hand out; the bot goes undressed", ToString());
        return "";
    }
    // The size is passed as the end of the range, which itself is not a valid index.
    const int index = GetWorld().random.Range(0, static_cast<int>(skinPrefabs.size()));
    return skinPrefabs[static_cast<size_t>(index)];
}

std::string InGameSkinManager::BotName(int number) {
    // Padded with zeros to four digits, so 7 becomes the prefix followed by 0007.
    return fmt::format("{}{:04d}", NamePrefix, number);
}

std::string InGameSkinManager::GetRandomName() {
    const std::string player = Store(GetWorld()).GetString(SavedKeys::PlayerName);
    // A name is taken if the player has it or an earlier call handed it out. Each name returned is
    // therefore pushed to names first.
    const auto taken = [&](const std::string& name) {
        return name == player || std::find(names.begin(), names.end(), name) != names.end();
    };
    Random& random = GetWorld().random;
    std::string candidate;
    // Random draws are capped because they hit taken names more and more often as the names run
    // out; the scan below then settles it.
    for (int draw = 0; draw < MaxNameDraws; ++draw) {
        candidate = BotName(random.Range(NameNumberMin, NameNumberEnd));
        if (!taken(candidate)) {
            names.push_back(candidate);
            return candidate;
        }
    }
    // Only a round with more bots than names gets here: take the first free one.
    for (int number = NameNumberMin; number < NameNumberEnd; ++number) {
        candidate = BotName(number);
        if (!taken(candidate)) {
            names.push_back(candidate);
            return candidate;
        }
    }
    Log::Error("{}: every bot name is taken; {} is handed out twice", ToString(), candidate);
    names.push_back(candidate);
    return candidate;
}

void InGameSkinManager::Equip(Equipment& model, const std::vector<std::string>& itemIDs) {
    if (!ResourceManager::Instance(GetWorld())) {
        // Without the catalogue nothing can be looked up; the saved gear stays as it is.
        Log::Error("{}: no catalogue; {} is not dressed", ToString(), model.ToString());
        return;
    }
    bool allKnown = true;
    // Wear stands on the left of && so that it still runs after an unknown id; the other way
    // round, the first failure would leave the remaining items off.
    for (const std::string& id : itemIDs)
        allKnown = Wear(model, id) && allKnown;
    // A list with an id the catalogue does not know (an item of a later
    // version, a damaged save) is kept as it was: rewriting it from what
    // could be worn would lose that id for good.
    if (!allKnown) {
        Log::Error("{}: \"{}\" is kept as saved; it names an item the catalogue does not know",
                   ToString(), SavedKeys::CurrentGear);
        return;
    }
    // Saves everything worn, not just itemIDs, so a call with a single new item keeps the gear in
    // the other slots.
    Store(GetWorld()).SetString(SavedKeys::CurrentGear, IdList::Join(equippedGearIDs));
}

bool InGameSkinManager::Wear(Equipment& model, std::string_view itemId) {
    const ResourceManager& catalogue = *ResourceManager::Instance(GetWorld());
    // An unknown id is logged by the lookup and abandoned; the rest go on.
    const Item* item = catalogue.GetItem(itemId);
    if (!item) return false;
    // A reference into the map, so the old id has to be looked up and removed from the list before
    // the assignment below overwrites it. With hat A and boots B worn, putting on hat C turns [A,
    // B] into [B, C].
    std::string& worn = slots[item->slotType];
    const Item* wornItem = nullptr;
    if (!worn.empty()) {
        wornItem = catalogue.GetItem(worn);
        const auto found = std::find(equippedGearIDs.begin(), equippedGearIDs.end(), worn);
        if (found != equippedGearIDs.end()) equippedGearIDs.erase(found);
    }
    worn = item->id;
    // wornItem is null when the slot was empty or its old id is not in the catalogue.
    WearItem(model, *item, wornItem);
    equippedGearIDs.push_back(item->id);
    return true;
}

void InGameSkinManager::EquipUnlocked(std::string_view itemId) {
    if (!renderSkinEquipment) {
        Log::Error("{}: no display model to put {} on", ToString(), itemId);
        return;
    }
    // A list of one id: only that item's slot changes on the display model, and the player's
    // fighter model is not touched here.
    Equip(*renderSkinEquipment, {std::string(itemId)});
    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::Equip, world.random));
}

void InGameSkinManager::UnlockItem(std::string_view itemId) {
    StoreBatch batch;
    StageUnlock(itemId, batch);
    Store(GetWorld()).Apply(batch);
}

// Only adds the write to the batch, so the caller can apply it together with others. The current
// list comes from the store, not from the batch, so one unlock must be applied before the next is
// staged.
void InGameSkinManager::StageUnlock(std::string_view itemId, StoreBatch& batch) {
    batch.SetString(SavedKeys::UnlockedGear,
                    IdList::Append(Store(GetWorld()).GetString(SavedKeys::UnlockedGear), itemId));
}

} // namespace pombel
