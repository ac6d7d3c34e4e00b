#pragma once

#include <memory>
#include <string>

namespace pombel {

class StoreBatch;
class World;

// What the shop asks of the wardrobe: whether an item is owned, trying an
// item on the display model and taking it off, and making it owned.
class ShopWardrobe {
public:
    virtual ~ShopWardrobe() = default;
    virtual bool IsItemUnlocked(const std::string& itemId) = 0;
    virtual void EquipTemporary(const std::string& itemId) = 0;
    virtual void DequipTemporary(const std::string& itemId) = 0;
    // Staged in `batch`, so the payment and the item commit together.
    virtual void UnlockNewItem(const std::string& itemId, StoreBatch& batch) = 0;

    // The world's wardrobe (SkinManager) when the menu has one, otherwise
    // the owned gear as the saved game keeps it, with no display model.
    static std::unique_ptr<ShopWardrobe> Of(World& world);
};

} // namespace pombel
