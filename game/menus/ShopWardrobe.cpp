/*
 * Answers the shop's questions about owning and trying on items. Each call looks up the scene's
 * SkinManager afresh and passes the question on to it, so a wardrobe may be made before that
 * manager exists. Without one, ownership is read from the id list in the store, an unlock is
 * staged as a longer list in the caller's batch, and trying on leaves only a log line.
 */
#include "game/menus/ShopWardrobe.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/progression/IdList.h"
#include "game/progression/SkinManager.h"

namespace pombel {

namespace {

// The menu's wardrobe when the scene has one (owned cells, the display
// model); otherwise the saved lists alone, with no model to dress.
class MenuWardrobe : public ShopWardrobe {
public:
    explicit MenuWardrobe(World& world) : world(world) {}

    bool IsItemUnlocked(const std::string& itemId) override {
        if (const SkinManager* skins = SkinManager::Instance(world))
            return skins->IsItemUnlocked(itemId);
        return IdList::Contains(Store(world).GetString(SavedKeys::UnlockedGear), itemId);
    }
    void EquipTemporary(const std::string& itemId) override {
        if (SkinManager* skins = SkinManager::Instance(world)) {
            skins->EquipTemporary(itemId);
        } else {
            Log::Debug("Shop: no wardrobe to try {} on.", itemId);
        }
    }
    void DequipTemporary(const std::string& itemId) override {
        if (SkinManager* skins = SkinManager::Instance(world)) skins->DequipTemporary(itemId);
    }
    void UnlockNewItem(const std::string& itemId, StoreBatch& batch) override {
        if (SkinManager* skins = SkinManager::Instance(world)) {
            skins->UnlockNewItem(itemId, batch);
        } else if (!IsItemUnlocked(itemId)) {
            // Reached only for an id that is not in the saved list yet, so it is not appended
            // twice.
            batch.SetString(
                SavedKeys::UnlockedGear,
                IdList::Append(Store(world).GetString(SavedKeys::UnlockedGear), itemId));
        }
    }

private:
    // Held by reference, so the world has to outlive the wardrobe.
    World& world;
};

} // namespace

std::unique_ptr<ShopWardrobe> ShopWardrobe::Of(World& world) {
    return std::make_unique<MenuWardrobe>(world);
}

} // namespace pombel
