/*
 * Runs the wardrobe: it builds a cell for each owned item it can show, dresses the display model,
 * and keeps the owned and worn id lists in the store. Awake restores both lists, and later unlocks
 * and taps go through the same UnlockGear and Equip. `slots` maps each slot to the worn cell,
 * while `equippedGearIDs` holds the ids that are saved. A tap disables the widget group, and the
 * chosen cell or tab enables it again through OnItemUIClickComplete. Trying an item on changes
 * only the model and `triedOn`, never the saved lists.
 */
#include "game/progression/SkinManager.h"

#include <algorithm>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Equipment.h"
#include "game/game_state/SoundManager.h"
#include "game/progression/IdList.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ItemUI.h"
#include "game/progression/Outfit.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SelectCategory.h"

namespace pombel {

namespace {

constexpr ItemSlot AllSlots[] = {ItemSlot::Weapon, ItemSlot::Head, ItemSlot::Chest, ItemSlot::Legs,
                                 ItemSlot::Feet};

bool Holds(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The holder is the cell's root: what the grid lays out and what is hidden.
SceneObject* HolderOf(const ItemUI& cell, const RectTransform* grid) {
    // Climbs from the cell's component to the direct child of the grid. Without a grid, or for a
    // cell outside it, the climb ends at the topmost object.
    Transform* holder = &cell.GetTransform();
    while (holder->Parent() && (!grid || holder->Parent() != &grid->GetTransform()))
        holder = holder->Parent();
    return &holder->Object();
}

} // namespace

SkinManager* SkinManager::Instance(World& world) {
    return InstanceOf<SkinManager>(world);
}

void SkinManager::Awake() {
    World& world = GetWorld();
    Instances(world).Set(*this);
    slots.clear();
    for (ItemSlot slot : AllSlots)
        slots[slot] = {};
    equippedGearIDs.clear();
    unlockedGearIDs.clear();
    unknownOwnedIDs.clear();
    itemsInInventory.clear();
    // The tabs' own icons wait in the same queue as the cells' icons.
    iconsToDraw = tabIconIds;

    const KeyValueStore& store = Store(world);
    const std::string owned = store.GetString(SavedKeys::UnlockedGear);
    const std::string worn = store.GetString(SavedKeys::CurrentGear);
    // Also rewrites "UnlockedGear" without the doubled and empty entries.
    UnlockGear(IdList::NonEmptyIds(owned));
    // The order matters: the cells must exist before ShowCategory can filter them and before
    // Equip, which refuses an id without a cell. With nothing saved as worn, Equip is skipped and
    // "CurrentGear" is not written.
    if (defaultSelection) ShowCategory(*defaultSelection);
    if (!worn.empty()) Equip(IdList::NonEmptyIds(worn));
    IsInitialized = true;
}

void SkinManager::OnEnable() {
    // The enable that follows creation is the menu being built, not the
    // screen being shown.
    if (enabledAtBuild) {
        enabledAtBuild = false;
        return;
    }
    DrawQueuedIcons();
}

void SkinManager::LateUpdate() {
    // Picks up icons queued while the screen is already open, when no further OnEnable would come.
    DrawQueuedIcons();
}

void SkinManager::DrawQueuedIcons() {
    // Drawn when the grid is first seen, not at the menu's start.
    if (iconsToDraw.empty() || !gearIconsParent || !gearIconsParent->Object().ActiveInHierarchy())
        return;
    ItemIcons::DrawIcons(GetWorld(), iconsToDraw);
    iconsToDraw.clear();
}

void SkinManager::UnlockGear(const std::vector<std::string>& itemIDs) {
    StoreBatch batch;
    UnlockGear(itemIDs, batch);
    Store(GetWorld()).Apply(batch);
}

// Makes the cells at once but only stages the saved list, so the caller has to apply `batch`. This
// lets an unlock be saved together with other changes.
void SkinManager::UnlockGear(const std::vector<std::string>& itemIDs, StoreBatch& batch) {
    World& world = GetWorld();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue) {
        Log::Error("{}: no catalogue; no gear is added and the saved list is kept", ToString());
        return;
    }
    // Ids are added to this copy as the loop runs, so an id that appears twice in `itemIDs` gets
    // one cell.
    std::vector<std::string> unlocked = unlockedGearIDs;
    for (const std::string& id : itemIDs) {
        if (Holds(unlocked, id)) {
            Log::Info("UnlockGear::This item is already unlocked");
            continue;
        }
        // An id without its record is logged by the lookup; it gets no cell
        // but stays owned.
        const Item* item = catalogue->GetItem(id);
        if (!item) {
            if (!Holds(unknownOwnedIDs, id)) unknownOwnedIDs.push_back(id);
            continue;
        }
        const Ref<SceneObject> holder =
            gearIconsParent ? Prefabs(world).Instantiate(world, itemIconPrefab,
                                                         &gearIconsParent->GetTransform())
                            : Ref<SceneObject>{};
        ItemUI* cell = holder ? holder->GetComponentInChildren<ItemUI>(true) : nullptr;
        if (!cell) {
            Log::Error("{}: no cell template \"{}\" to show {}", ToString(), itemIconPrefab, id);
            continue;
        }
        cell->skinManager = Ref<SkinManager>(this);
        cell->SetColors(RarityColor(item->rarity));
        cell->SetIcon(ItemIcons::SpriteName(item->id));
        iconsToDraw.push_back(item->id);
        // The id must be set before Sort, which looks up each cell's record by it and drops cells
        // without one.
        cell->SetItemID(id);
        itemsInInventory.emplace_back(*cell);
        unlocked.push_back(id);
    }
    unlockedGearIDs = std::move(unlocked);
    // Known ids come first, then those without a record, so an item missing from the catalogue is
    // still owned after the list is rewritten.
    std::vector<std::string> owned = unlockedGearIDs;
    owned.insert(owned.end(), unknownOwnedIDs.begin(), unknownOwnedIDs.end());
    batch.SetString(SavedKeys::UnlockedGear, IdList::Join(owned));
    Sort();
}

void SkinManager::UnlockNewItem(std::string_view itemId) {
    StoreBatch batch;
    UnlockNewItem(itemId, batch);
    Store(GetWorld()).Apply(batch);
}

// UnlockGear does not filter by category, so the item's cell is shown or hidden here to match the
// open tab.
void SkinManager::UnlockNewItem(std::string_view itemId, StoreBatch& batch) {
    UnlockGear({std::string(itemId)}, batch);
    ItemUI* cell = CellOf(itemId);
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    // `item` is null whenever `cell` is, so the return below also guards the use of `*cell`.
    const Item* item = cell && catalogue ? catalogue->GetItem(itemId) : nullptr;
    if (!item) return;
    const bool visible = item->slotType == VisibleCategory();
    HolderOf(*cell, gearIconsParent.Get())->SetActive(visible);
}

// Wears the items one by one, each replacing what its slot held. If the list names two weapons A
// and B, A is put on first and B then replaces it, leaving only B in the saved list. Ids already
// worn, unknown or not owned are skipped without stopping the rest.
void SkinManager::Equip(const std::vector<std::string>& itemIDs) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) {
        Log::Error("{}: no catalogue; nothing is worn", ToString());
        return;
    }
    if (!equipment) Log::Error("{}: no display model to dress", ToString());
    std::vector<std::string> equipped = equippedGearIDs;
    bool unknown = false;
    for (const std::string& id : itemIDs) {
        if (Holds(equipped, id)) {
            Log::Info("Equip::This item is already equipped");
            continue;
        }
        const Item* item = catalogue->GetItem(id);
        if (!item) {
            unknown = true;
            continue;
        }
        ItemUI* cell = CellOf(id);
        if (!cell) {
            Log::Warning("Equip::{} is not owned; it is not worn", id);
            continue;
        }
        const ItemSlot slot = item->slotType;
        // A tried-on item of this slot goes first, so nothing of it stays.
        if (!triedOn.empty()) {
            // Must run while `slots` still holds the old cell: DequipTemporary hangs that cell's
            // item back on the model, and WearItem below then clears it as `worn`.
            const Item* tried = catalogue->GetItem(triedOn);
            if (tried && tried->slotType == slot) DequipTemporary(triedOn);
        }
        const Item* worn = nullptr;
        if (ItemUI* wornCell = slots[slot].Get()) {
            if (!wornCell->ID().empty()) {
                worn = catalogue->GetItem(wornCell->ID());
                // Dropping the replaced id keeps one id per slot in the list to be saved.
                std::erase(equipped, wornCell->ID());
            }
            wornCell->Deselect();
        }
        slots[slot] = Ref<ItemUI>(cell);
        cell->Select();
        // With `worn` null nothing is cleared first; the new pieces are simply hung.
        if (equipment) WearItem(*equipment, *item, worn);
        equipped.push_back(id);
    }
    equippedGearIDs = std::move(equipped);
    // Saving now would lose the unknown id from the stored list, so only the copy in memory
    // changes.
    if (unknown) {
        Log::Error("{}: \"{}\" is kept as saved: it names an item the catalogue does not know",
                   ToString(), SavedKeys::CurrentGear);
        return;
    }
    SaveWorn();
}

void SkinManager::SaveWorn() {
    Store(GetWorld()).SetString(SavedKeys::CurrentGear, IdList::Join(equippedGearIDs));
}

const Item* SkinManager::WornItem(ItemSlot slot) const {
    // Uses find because operator[] would insert an entry and cannot be called in a const method.
    const auto found = slots.find(slot);
    if (found == slots.end() || !found->second || found->second->ID().empty()) return nullptr;
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    return catalogue ? catalogue->GetItem(found->second->ID()) : nullptr;
}

// Hangs the item over the worn one without touching `slots` or the store, so DequipTemporary can
// restore the worn item from them.
void SkinManager::EquipTemporary(std::string_view itemId) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    const Item* item = catalogue ? catalogue->GetItem(itemId) : nullptr;
    if (!item) return;
    if (!equipment) {
        Log::Error("{}: no display model to try {} on", ToString(), itemId);
        return;
    }
    // At most one item is tried on at a time, even across slots; the previous one goes and its
    // slot's worn item returns first.
    if (!triedOn.empty()) DequipTemporary(triedOn);
    WearItem(*equipment, *item, WornItem(item->slotType));
    triedOn = item->id;
}

void SkinManager::DequipTemporary(std::string_view itemId) {
    // Only what is tried on comes off: a stray call must not undress the model.
    if (itemId.empty() || itemId != triedOn) return;
    // `itemId` may be a view of triedOn itself.
    const std::string tried = std::move(triedOn);
    // A moved-from string has no guaranteed content, and `triedOn` must be empty to mean that
    // nothing is tried on.
    triedOn.clear();
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    const Item* item = catalogue ? catalogue->GetItem(tried) : nullptr;
    if (!item || !equipment) return;
    // The tried item's attach points are cleared before the worn item is hung, since the two may
    // use different ones. WearItem gets null because nothing is left to clear.
    TakeOffItem(*equipment, *item);
    if (const Item* worn = WornItem(item->slotType)) WearItem(*equipment, *worn, nullptr);
}

// Orders the cells by slot, then from the highest rarity value down, and rebuilds the inventory
// list without dead cells or cells lacking a record.
void SkinManager::Sort() {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) return;
    struct Keyed {
        Ref<ItemUI> cell;
        int slot;
        int rarity;
    };
    std::vector<Keyed> keyed;
    for (const Ref<ItemUI>& cell : itemsInInventory) {
        if (!cell) continue;
        const Item* item = catalogue->GetItem(cell->ID());
        if (!item) continue;
        keyed.push_back({cell, static_cast<int>(item->slotType), static_cast<int>(item->rarity)});
    }
    // The stable sort keeps cells of equal slot and rarity in their previous order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.slot != b.slot) return a.slot < b.slot;
        return a.rarity > b.rarity;
    });
    itemsInInventory.clear();
    for (const Keyed& k : keyed) {
        itemsInInventory.push_back(k.cell);
        // Moving each holder to the end in turn leaves the grid's children in list order: A, B, C
        // moved one after another end as A, B, C.
        HolderOf(*k.cell, gearIconsParent.Get())->GetTransform().SetAsLastSibling();
    }
}

void SkinManager::ShowCategory(SelectCategory& selectCategory) {
    // Choosing the tab that is already open does nothing, so the group is not disabled without a
    // Select to enable it again.
    if (!Interactable() || selectedCategory.Get() == &selectCategory) return;
    if (canvasGroup) canvasGroup->SetInteractable(false);
    if (SelectCategory* previous = selectedCategory.Get()) previous->Deselect();
    selectedCategory = Ref<SelectCategory>(&selectCategory);
    // Select reads its colors and its completion target from this reference, so it has to be set
    // first.
    selectCategory.skinManager = Ref<SkinManager>(this);
    selectCategory.Select();
    ShowCells(selectCategory.Category());
}

void SkinManager::ShowCells(ItemSlot category) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) return;
    for (const Ref<ItemUI>& cell : itemsInInventory) {
        if (!cell) continue;
        const Item* item = catalogue->GetItem(cell->ID());
        // A cell whose record is not found is hidden in every category.
        HolderOf(*cell, gearIconsParent.Get())->SetActive(item && item->slotType == category);
    }
}

void SkinManager::OnItemUIClick(ItemUI& itemUI) {
    if (!Interactable()) return;
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    const Item* item = catalogue ? catalogue->GetItem(itemUI.ID()) : nullptr;
    if (!item) return;
    // Both returns come before the group is disabled: Equip skips Select for a worn or unknown
    // item, and then nothing would enable the group again.
    if (slots[item->slotType].Get() == &itemUI) return; // worn already
    if (canvasGroup) canvasGroup->SetInteractable(false);
    Equip({itemUI.ID()});
    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::Equip, world.random));
}

// Reached from a cell's delayed call and from a tab's growth; it also runs after the selections
// made in Awake.
void SkinManager::OnItemUIClickComplete() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

// An owned id without a catalogue record answers false, as it is kept in `unknownOwnedIDs`
// instead.
bool SkinManager::IsItemUnlocked(std::string_view id) const {
    return Holds(unlockedGearIDs, id);
}

ItemUI* SkinManager::CellOf(std::string_view id) const {
    for (const Ref<ItemUI>& cell : itemsInInventory) {
        if (cell && cell->ID() == id) return cell.Get();
    }
    return nullptr;
}

bool SkinManager::Interactable() const {
    // Without a widget group there is nothing to disable, so taps are accepted at any time.
    return !canvasGroup || canvasGroup->Interactable();
}

ItemSlot SkinManager::VisibleCategory() const {
    // Before a tab has been chosen, the default tab decides, and without one the weapons.
    if (selectedCategory) return selectedCategory->Category();
    if (defaultSelection) return defaultSelection->Category();
    return ItemSlot::Weapon;
}

glm::vec4 SkinManager::RarityColor(ItemRarity rarity) const {
    switch (rarity) {
    case ItemRarity::Common:
        return commonColor;
    case ItemRarity::Uncommon:
        return uncommonColor;
    case ItemRarity::Rare:
        return rareColor;
    case ItemRarity::Epic:
        return epicColor;
    case ItemRarity::Legendary:
        return legendaryColor;
    case ItemRarity::Default:
        return defaultColor;
    }
    // Reached only by a value outside the enumerators above; the cell then gets white.
    Log::Error("Wrong item rarity");
    return glm::vec4(1.0f);
}

} // namespace pombel
