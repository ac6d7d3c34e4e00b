/*
 * Fills the list once, on waking, with a coloured cell and an icon for each saved gear id the
 * catalogue knows; cells get a size but no position.
 */
#include "game/menus/OwnedGearList.h"

#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SavedKeys.h"
#include "game/progression/IdList.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"

namespace pombel {

void OwnedGearList::Awake() {
    World& world = GetWorld();
    RectTransform* list = GetComponent<RectTransform>();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    // Without a rect or a catalogue the list stays empty and CellCount is 0.
    if (!list || !catalogue) return;
    for (const std::string& id :
         IdList::NonEmptyIds(Store(world).GetString(SavedKeys::UnlockedGear))) {
        const Item* item = catalogue->GetItem(id);
        if (!item) continue;
        RectTransform& cell = MenuWidgets::Rect(*list, id, {.sizeDelta = def.size});
        const size_t rarity = static_cast<size_t>(item->rarity);
        // The rarity is used as an index, so a value outside the table's six colours gives white
        // instead of a read past its end.
        const glm::vec4 color =
            rarity < std::size(def.rarityColors) ? def.rarityColors[rarity] : glm::vec4(1.0f);
        MenuWidgets::Rounded(cell, def.size, def.radius, color);
        RectTransform& icon = MenuWidgets::Rect(cell, "Icon", {});
        icon.Stretch(glm::vec2(def.iconInset), glm::vec2(def.iconInset));
        MenuWidgets::Icon(icon, ItemIcons::SpriteName(id));
        // The image above only names the sprite; this call has the item's icon drawn at once.
        ItemIcons::IconFor(world, *item);
        ++cells;
    }
}

} // namespace pombel
