#include "game/menus/ShopWardrobe.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/progression/IdList.h"

namespace pombel {

namespace {

// The owned gear as the saved game keeps it; the display model's try-on
// comes with the wardrobe's model.
class SavedGearWardrobe : public ShopWardrobe {
public:
    explicit SavedGearWardrobe(World& world) : world(world) {}

    bool IsItemUnlocked(const std::string& itemId) override {
        return IdList::Contains(Store(world).GetString(SavedKeys::UnlockedGear), itemId);
    }
    void EquipTemporary(const std::string& itemId) override {
        Log::Debug("Shop: {} would be tried on the display model.", itemId);
    }
    void DequipTemporary(const std::string& itemId) override {
        Log::Debug("Shop: {} would come off the display model.", itemId);
    }
    void UnlockNewItem(const std::string& itemId) override {
        if (IsItemUnlocked(itemId)) return;
        IdList::AppendSaved(Store(world), SavedKeys::UnlockedGear, itemId);
    }

private:
    World& world;
};

} // namespace

std::unique_ptr<ShopWardrobe> ShopWardrobe::SavedGear(World& world) {
    return std::make_unique<SavedGearWardrobe>(world);
}

} // namespace pombel
