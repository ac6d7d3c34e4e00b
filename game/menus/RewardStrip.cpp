/*
 * Lays out the battle pass strip from a list of reward ids: first the connecting lines, then one
 * cell per id with its shadow, highlight, tappable face, lock, amount and level badge. Each cell's
 * BattlePassItem is given references to the parts it needs, and the owning BattlePass gets the
 * items and lines back in strip order. The catalogue is read only for the amount texts. Positions
 * count from the content's left edge, so widening the content at the end leaves each cell's offset
 * as it was.
 */
#include "game/menus/RewardStrip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/menus/BattlePassItem.h"
#include "game/menus/MenuIcons.h"
#include "game/progression/ResourceManager.h"

namespace pombel {

namespace {

constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};

// Gear shows no number, and neither does a reward that was not found; the null test must come
// first because the type is read right after it.
std::string AmountText(const BattlePassSO* reward) {
    if (!reward || reward->type == BattlePassItemType::Gear) return "";
    return std::to_string(reward->amount);
}

} // namespace

// Run this once per content: the width is added to what is there, so a second run would widen it
// again and lay a second set of cells over the first. Ten rewards at the default spacing add 3000.
RewardStrip::Built RewardStrip::Build(RectTransform& content, const MenuLook& look,
                                      const RewardCellDef& def,
                                      const std::vector<std::string>& rewardIds, int level,
                                      const Ref<BattlePass>& owner) {
    Built made;
    const ResourceManager* catalogue = ResourceManager::Instance(content.GetWorld());
    // The lines first, so the cells are drawn over their ends.
    for (size_t j = 0; j + 1 < rewardIds.size(); ++j) {
        // Line j is centred midway between cells j and j + 1. At spacing 300 the first spans 150
        // to 450, the centres of the first two cells. Testing j + 1 < size, rather than
        // subtracting from an unsigned size, keeps an empty list from wrapping round.
        const float x = def.spacing * (static_cast<float>(j) + 1.0f);
        RectTransform& line = MenuWidgets::Rect(
            content, "Line " + std::to_string(j + 1),
            MenuWidgets::At(LeftMiddle, Centre, {x, 0.0f}, {def.spacing, def.lineHeight}));
        made.lines.emplace_back(MenuWidgets::Plain(line, def.lineLockedColor));
    }
    for (size_t i = 0; i < rewardIds.size(); ++i) {
        const int cellLevel = static_cast<int>(i) + 1;
        // Centres fall at 150, 450, 750 and so on; cells 250 wide leave gaps of 50 where the lines
        // show.
        const float x = def.spacing * (static_cast<float>(i) + 0.5f);
        RectTransform& cell =
            MenuWidgets::Rect(content, "Level " + std::to_string(cellLevel),
                              MenuWidgets::At(LeftMiddle, Centre, {x, 0.0f}, def.size));
        RectTransform& shadow =
            MenuWidgets::Rect(cell, "Shadow", MenuWidgets::At(Centre, def.shadowOffset, def.size));
        MenuWidgets::Rounded(shadow, def.size, def.radius, def.shadowColor);
        // The ring is 12 larger on each side, 274 x 354 for a 250 x 330 cell, and its radius grows
        // by the same 12 so the rim keeps an even width round the corners.
        const glm::vec2 ring = def.size + glm::vec2(2.0f * def.highlightRim);
        RectTransform& highlight =
            MenuWidgets::Rect(cell, "Highlight", MenuWidgets::At(Centre, {0.0f, 0.0f}, ring));
        MenuWidgets::Rounded(highlight, ring, def.radius + def.highlightRim, def.highlightColor);
        highlight.Object().SetActive(false);

        // On the face, beside its button: taps reach the first object up from
        // the hit that handles them, and the button is one.
        RectTransform& face =
            MenuWidgets::Rect(cell, "Button", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.size));
        BattlePassItem& item = face.Object().AddComponent<BattlePassItem>();
        item.itemId = rewardIds[i];
        item.battlePass = owner;
        item.shadowRectTransform = shadow;
        item.yellowRectTransform = highlight;
        // The cell starts with the locked color and a visible lock, but with its frame and badge
        // at their unlocked sizes.
        item.backgroundImage =
            MenuWidgets::Rounded(face, def.size, def.radius, def.lockedColor, true);
        item.button = face.Object().AddComponent<Button>();
        item.buttonRectTransform = face;
        RectTransform& frame = MenuWidgets::Rect(
            face, "Icon", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.unlockedFrame));
        item.iconImage = MenuWidgets::Icon(frame, "");
        item.itemRectTransform = frame;
        RectTransform& lock =
            MenuWidgets::Rect(face, "Lock", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.lockSize));
        MenuWidgets::Icon(lock, MenuIcons::Lock, def.lockColor);
        item.lockGameobject = lock.Object();

        // A missing catalogue is treated like a missing reward: the cell is still built, with an
        // empty amount.
        const BattlePassSO* reward =
            catalogue ? catalogue->GetBattlePassItem(rewardIds[i]) : nullptr;
        RectTransform& amount =
            MenuWidgets::Rect(face, "Amount",
                              MenuWidgets::At(BottomCentre, {0.0f, def.amountSize * 0.5f},
                                              {def.size.x, def.amountSize * 1.5f}));
        MenuWidgets::Label(amount, look, {.text = AmountText(reward), .size = def.amountSize});

        // Parented to the cell rather than the face and centred on the cell's top edge, so half of
        // the 70-high badge stands above it.
        RectTransform& badge = MenuWidgets::Rect(
            cell, "Badge", MenuWidgets::At(TopCentre, Centre, {0.0f, 0.0f}, def.unlockedBadge));
        MenuWidgets::Icon(badge, SpriteRegistry::Circle, def.badgeColor);
        MenuWidgets::FillLabel(badge, look,
                               {.text = std::to_string(cellLevel), .size = def.levelSize});
        item.levelRectTransform = badge;

        // Levels count from 1, so a level of 0 or one past the last reward marks no cell. The
        // plate's radius is half its height, 28 of 56, which rounds its ends fully.
        if (cellLevel == level) {
            RectTransform& here = MenuWidgets::Rect(
                cell, "You", MenuWidgets::At(BottomCentre, Centre, {0.0f, 0.0f}, def.hereSize));
            MenuWidgets::Rounded(here, def.hereSize, def.hereSize.y * 0.5f, def.hereColor);
            MenuWidgets::FillLabel(here, look, {.text = def.hereText, .size = def.hereTextSize});
        }
        // Items keep the order of rewardIds: items[k] is level k + 1, and lines[k] joins it to the
        // next.
        made.items.emplace_back(item);
    }
    // Added to what the content has, so the menu's own widening holds either way.
    content.SetSizeDelta(content.SizeDelta() +
                         glm::vec2(def.spacing * static_cast<float>(rewardIds.size()), 0.0f));
    return made;
}

} // namespace pombel
