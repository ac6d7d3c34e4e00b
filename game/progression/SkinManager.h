#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ExecutionOrders.h"
#include "game/progression/CatalogueEnums.h"
#include "game/progression/GearUnlocker.h"

namespace pombel {

class Equipment;
class ItemUI;
class RectTransform;
class SelectCategory;
class StoreBatch;
class WidgetGroup;
class World;
struct Item;

// The wardrobe: while the menu is open, the authority of the owned and worn
// gear. Keeps both lists in memory, writes them back ("UnlockedGear",
// "CurrentGear") on every change, shows the owned items as cells of one
// category at a time, and dresses the display model of the player's
// fighter. The shop, the battle pass and the unlock popup add, try on and
// wear gear through it. One per menu scene.
//
// Bad saved data never stops it: an id the catalogue does not know, an id
// listed twice or a worn id that is not owned is logged and skipped, and the
// rest is kept. A key loses a doubled or unowned entry at its next rewrite,
// but never an unknown id (a later version's item, a damaged catalogue):
// "UnlockedGear" keeps it at its end, and a "CurrentGear" naming one is left
// as saved until the player dresses again.
class SkinManager : public Component, public GearUnlocker {
public:
    // The menu scene's wardrobe, or null.
    static SkinManager* Instance(World& world);

    std::vector<std::string> equippedGearIDs; // in wearing order; mirrors "CurrentGear"
    std::vector<std::string> unlockedGearIDs; // in unlock order; mirrors "UnlockedGear"

    // Scene data.
    Ref<WidgetGroup> canvasGroup{}; // off while a selection animates
    Ref<RectTransform> gearIconsParent{};
    std::string itemIconPrefab{}; // template id of a cell holder; its ItemUI one level below
    glm::vec4 commonColor{1.0f};
    glm::vec4 uncommonColor{1.0f};
    glm::vec4 rareColor{1.0f};
    glm::vec4 epicColor{1.0f};
    glm::vec4 legendaryColor{1.0f};
    glm::vec4 defaultColor{1.0f};
    Ref<Equipment> equipment{}; // the display model
    glm::vec4 backgroundSelectedColor{1.0f};
    glm::vec4 backgroundDeselectedColor{1.0f};
    Ref<SelectCategory> defaultSelection{};
    // Items whose pictures the tabs show; drawn with the cells' icons.
    std::vector<std::string> tabIconIds{};

    // Kept by the wardrobe.
    std::vector<Ref<ItemUI>> itemsInInventory; // in display order
    Ref<SelectCategory> selectedCategory{};
    std::map<ItemSlot, Ref<ItemUI>> slots; // the worn item's cell per slot
    bool IsInitialized = false;

    // After the catalogue, before the battle pass and the popup use it.
    int ExecutionOrder() const override { return ExecutionOrders::SkinManager; }
    void Awake() override;
    // Icons are drawn as the screen is shown (it opens after this frame's
    // updates) and for items added while it shows.
    void OnEnable() override;
    void LateUpdate() override;

    // Adds owned items and their cells, saves "UnlockedGear", re-sorts.
    void UnlockGear(const std::vector<std::string>& itemIDs);
    // The same with the save staged in `batch` (the caller applies it).
    void UnlockGear(const std::vector<std::string>& itemIDs, StoreBatch& batch);
    // One newly owned item (a purchase, a reward); its cell shows only when
    // its category's tab is the visible one.
    void UnlockNewItem(std::string_view itemId);
    void UnlockNewItem(std::string_view itemId, StoreBatch& batch);
    void StageUnlock(std::string_view itemId, StoreBatch& batch) override {
        UnlockNewItem(itemId, batch);
    }
    // Wears the items (each replaces the one worn in its slot) and saves
    // "CurrentGear".
    void Equip(const std::vector<std::string>& itemIDs);
    // Tries an item on the display model without wearing it: no list, cell
    // or saved key changes. A second try-on first takes the first one off.
    void EquipTemporary(std::string_view itemId);
    // Takes the tried-on item off again and restores what is worn.
    void DequipTemporary(std::string_view itemId);
    // Slot ascending, then rarity descending; stable, so equals keep their
    // unlock order. The grid shows the cells in this order.
    void Sort();
    void ShowCategory(SelectCategory& selectCategory);
    void OnItemUIClick(ItemUI& itemUI);
    void OnItemUIClickComplete();
    bool IsItemUnlocked(std::string_view id) const;

    // The cell of an owned item, or null.
    ItemUI* CellOf(std::string_view id) const;
    // The item tried on now, "" for none.
    const std::string& TriedOn() const { return triedOn; }
    glm::vec4 RarityColor(ItemRarity rarity) const;

private:
    bool Interactable() const;
    ItemSlot VisibleCategory() const;
    const Item* WornItem(ItemSlot slot) const;
    void ShowCells(ItemSlot category);
    void SaveWorn();
    std::string triedOn{};
    void DrawQueuedIcons();
    std::vector<std::string> iconsToDraw{};     // item ids
    std::vector<std::string> unknownOwnedIDs{}; // saved as owned, not in the catalogue
    bool enabledAtBuild = true;
};

} // namespace pombel
