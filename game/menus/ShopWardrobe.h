#pragma once

#include <memory>
#include <string>

namespace pombel {

class World;

// What the shop asks of the wardrobe: whether an item is owned, trying an
// item on the display model and taking it off, and making it owned.
class ShopWardrobe {
public:
    virtual ~ShopWardrobe() = default;
    virtual bool IsItemUnlocked(const std::string& itemId) = 0;
    virtual void EquipTemporary(const std::string& itemId) = 0;
    virtual void DequipTemporary(const std::string& itemId) = 0;
    virtual void UnlockNewItem(const std::string& itemId) = 0;

    // The owned gear as the saved game keeps it, with no display model.
    static std::unique_ptr<ShopWardrobe> SavedGear(World& world);
};

} // namespace pombel
