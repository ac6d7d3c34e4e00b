/*
 * Builds the popup that presents one battle pass reward. OverlayView makes the shell with its
 * panel and buttons, and the reward's icon tile and two text lines are then added to the panel's
 * face. The returned handles carry the shell, the two buttons and the widgets whose text, icon and
 * button places UIManager sets for each reward.
 */
#include "game/menus/UnlockPopupView.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {

namespace {
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr size_t OkButton = 0;
constexpr size_t EquipButton = 1;
} // namespace

UnlockPopupView::Handles UnlockPopupView::Build(RectTransform& canvas, const MenuLook& look,
                                                const OverlayDef& overlay,
                                                const UnlockPopupDef& def) {
    Handles made;
    made.overlay = OverlayView::Build(canvas, look, overlay);
    // Index 1 is the highest one read below, so at least two buttons are needed. On failure the
    // shell is still returned, but the content handles stay empty.
    if (made.overlay.buttons.size() <= EquipButton || !made.overlay.face) {
        Log::Error("The unlock popup needs an equip and an OK button; it shows no rewards");
        return made;
    }
    made.equip = made.overlay.buttons[EquipButton];
    made.ok = made.overlay.buttons[OkButton];
    made.content.unlockPopupEquipButtonGameobject = made.equip.rect->Object();
    made.content.unlockPopupEquipButtonRectTransform = made.equip.rect;
    made.content.unlockPopupOkButtonRectTransform = made.ok.rect;

    RectTransform& face = *made.overlay.face;
    RectTransform& tile = MenuWidgets::Rect(
        face, "Icon Tile", MenuWidgets::At(Centre, {0.0f, def.iconY}, glm::vec2(def.tileSize)));
    MenuWidgets::Icon(tile, SpriteRegistry::Circle, def.tileColor);
    RectTransform& icon =
        MenuWidgets::Rect(tile, "Icon", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.iconSize));
    made.content.unlockPopupIconImage = MenuWidgets::Icon(icon, "");
    const float width = overlay.panelSize.x;
    // The box is 1.4 times the text size to leave room around the line: size 60 gives a height of
    // 84.
    RectTransform& type = MenuWidgets::Rect(
        face, "Type", MenuWidgets::At(Centre, {0.0f, def.typeY}, {width, def.typeSize * 1.4f}));
    made.content.unlockPopupTypeTMP =
        MenuWidgets::Label(type, look, {.size = def.typeSize, .color = def.typeColor});
    RectTransform& info = MenuWidgets::Rect(
        face, "Info", MenuWidgets::At(Centre, {0.0f, def.infoY}, {width, def.infoSize * 1.4f}));
    made.content.unlockPopupInfoTMP =
        MenuWidgets::Label(info, look, {.size = def.infoSize, .color = def.infoColor});
    return made;
}

} // namespace pombel
