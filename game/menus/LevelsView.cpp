/*
 * Builds the arena chooser's widgets and hands them to the components that drive them later. Build
 * makes a holder for each arena, hangs the picture, title, lock, progress bar and selection mark
 * under it, and stores references to the changing parts in a LevelPanel. LevelPanel::Awake reads
 * those fields to choose the open or locked look, so they must be filled in before it runs.
 * BuildAchievementPanel makes a similar bar and shadowed text in a strip at the bottom and wires
 * them to an AchievementPanel.
 */
#include "game/menus/LevelsView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/game_state/ButtonClick.h"
#include "game/menus/LevelPanel.h"
#include "game/menus/MenuIcons.h"
#include "game/progression/AchievementPanel.h"

namespace pombel {

namespace {

// Points of a parent rectangle as fractions of its size, with y growing upwards; a negative y
// offset from TopCentre therefore moves down.
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 BottomLeft{0.0f, 0.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 RightMiddle{1.0f, 0.5f};

// Builds the locked arena's bar as a child of the picture. With the default sizes it spans 90 to
// 146 above the picture's middle, while the lock reaches up to 75, so the two stay 15 apart.
void BuildProgress(RectTransform& picture, const MenuLook& look, const LevelsViewDef& def,
                   LevelPanel& panel) {
    RectTransform& progress = MenuWidgets::Rect(
        picture, "Progress", MenuWidgets::At(Centre, {0.0f, def.progressY}, def.progressSize));
    panel.progressGameobject = progress.Object();
    // A radius of half the height, 28 for a bar 56 high, makes the ends full half circles. The
    // fill uses the same size and radius so that it matches the track.
    MenuWidgets::Rounded(progress, def.progressSize, def.progressSize.y * 0.5f, def.progressTrack);
    RectTransform& fillRect = MenuWidgets::Fill(progress, "Fill");
    Image& fill = MenuWidgets::Rounded(fillRect, def.progressSize, def.progressSize.y * 0.5f,
                                       def.progressFill);
    // LevelPanel::Awake sets a fill amount on this image, which needs a fill direction to show a
    // part of it.
    fill.SetFill(ImageFill::Horizontal);
    panel.fillImage = fill;
    RectTransform& shadow = MenuWidgets::Fill(progress, "Text Shadow");
    // Moves the black copy 3 right and 3 down of the yellow text, which shows it as a drop shadow.
    shadow.SetAnchoredPosition(def.shadowOffset);
    panel.achievementBlackTMP = MenuWidgets::Label(
        shadow, look, {.size = def.progressTextSize, .color = {0, 0, 0, 1}, .outlined = false});
    panel.achievementYellowTMP = MenuWidgets::FillLabel(
        progress, look, {.size = def.progressTextSize, .color = def.selectionColor});
}

} // namespace

// The result has one entry per arena in the order of `panels`, so an index means the same arena in
// both. An empty list gives an empty result.
std::vector<Ref<LevelPanel>> LevelsView::Build(RectTransform& content, const MenuLook& look,
                                               const LevelsViewDef& def,
                                               const std::vector<LevelPanelDef>& panels) {
    std::vector<Ref<LevelPanel>> made;
    // One material serves all the panels built here, so changing its settings would change each
    // locked picture at once.
    const auto greyscale = UiMaterial::Create("Black And White", UiShaders::Greyscale);
    // The holder is larger than the picture by the rim on each side: 880 by 330 with a rim of 14
    // gives 908 by 358.
    const glm::vec2 rimSize = def.panelSize + glm::vec2(2.0f * def.selectionRim);
    for (size_t i = 0; i < panels.size(); ++i) {
        const LevelPanelDef& arena = panels[i];
        // The step is the holder's height plus the gap, 358 + 34 = 392, so the arenas start at 0,
        // -392 and -784. The index becomes a float before the minus, since negating an unsigned
        // value would wrap round to a huge number.
        const float y = -static_cast<float>(i) * (rimSize.y + def.gap);
        RectTransform& holder = MenuWidgets::Rect(content, arena.title + " Panel",
                                                  MenuWidgets::At(TopCentre, {0.0f, y}, rimSize));
        LevelPanel& panel = holder.Object().AddComponent<LevelPanel>();
        panel.levelName = arena.levelName;
        panel.playLevelName = arena.playLevelName;
        panel.achievement = arena.achievement;
        panel.fog = arena.fog;
        panel.fogColor = arena.fogColor;
        panel.lockedBackgroundTint = def.lockedTint;
        panel.blackAndWhiteMaterial = greyscale;

        RectTransform& picture = MenuWidgets::Rect(
            holder, "Picture", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.panelSize));
        // The picture is the raycast target and carries the button, so the tappable area is the
        // picture without the rim around it.
        panel.backgroundImage = picture.Object().AddComponent<Image>(
            ImageDef{.sprite = arena.picture, .raycastTarget = true});
        panel.levelButton = picture.Object().AddComponent<Button>();
        picture.Object().AddComponent<ButtonClick>();

        // The inset is taken off both sides: 880 - 2 * 40 leaves a title 800 wide.
        RectTransform& title = MenuWidgets::Rect(
            picture, "Title",
            MenuWidgets::At(BottomLeft, BottomLeft, def.titleInset,
                            {def.panelSize.x - 2.0f * def.titleInset.x, def.titleHeight}));
        MenuWidgets::Label(
            title, look, {.text = arena.title, .size = def.titleSize, .alignH = TextAlignH::Left});

        RectTransform& lock = MenuWidgets::Rect(
            picture, "Lock", MenuWidgets::At(Centre, {0.0f, 0.0f}, glm::vec2(def.lockSize)));
        MenuWidgets::Icon(lock, MenuIcons::Lock, def.lockColor);
        panel.lockGameobject = lock.Object();
        BuildProgress(picture, look, def, panel);

        // Over the picture: a frame round it and a check on its corner.
        RectTransform& selection = MenuWidgets::Fill(holder, "Selection");
        // The corner is the panel radius plus the rim, 56 + 14 = 70, so the frame's outer curve
        // runs parallel to a picture corner of 56. The casts to int drop fractions, so a
        // fractional rim would no longer match the holder exactly.
        MenuWidgets::Icon(selection,
                          MenuIcons::Frame(glm::ivec2(rimSize),
                                           static_cast<int>(def.radius + def.selectionRim),
                                           static_cast<int>(def.selectionRim)),
                          def.selectionColor);
        RectTransform& check = MenuWidgets::Rect(
            selection, "Check", MenuWidgets::At(TopRight, {0.0f, 0.0f}, glm::vec2(def.checkSize)));
        MenuWidgets::Icon(check, SpriteRegistry::Circle, def.checkBadgeColor);
        MenuWidgets::Icon(MenuWidgets::Fill(check, "Mark"), MenuIcons::Check);
        // The frame and the check both hang under this object, so one SetActive call shows or
        // hides them together.
        panel.selectionGameobject = selection.Object();
        made.push_back(panel);
    }
    return made;
}

Ref<AchievementPanel> LevelsView::BuildAchievementPanel(RectTransform& content,
                                                        const MenuLook& look,
                                                        const LevelsViewDef& def) {
    RectTransform& strip =
        MenuWidgets::Rect(content, "Next Achievement",
                          MenuWidgets::At(BottomCentre, BottomCentre, {0.0f, def.achievementBottom},
                                          def.achievementSize));
    // The strip takes no taps itself, so it does not block what lies behind it.
    strip.Object().AddComponent<WidgetGroup>(WidgetGroupDef{.blocksRaycasts = false});
    MenuWidgets::Rounded(strip, def.achievementSize, def.achievementSize.y * 0.5f,
                         def.achievementColor);
    // Half of the height left over, (150 - 140) / 2 = 5, gives the badge the same margin on the
    // left as above and below.
    const float inset = (def.achievementSize.y - def.achievementBadgeSize) * 0.5f;
    RectTransform& badge = MenuWidgets::Rect(strip, "Badge",
                                             MenuWidgets::At(LeftMiddle, LeftMiddle, {inset, 0.0f},
                                                             glm::vec2(def.achievementBadgeSize)));
    const auto grey = UiMaterial::Create("Achievement Black And White", UiShaders::Greyscale);
    Image& picture = badge.Object().AddComponent<Image>();
    picture.SetMaterial(grey);

    // Half the strip's height is also its corner radius, so the bar and the text end 75 from the
    // right edge, where the rounded end begins.
    const float right = def.achievementSize.y * 0.5f;
    RectTransform& progress =
        MenuWidgets::Rect(strip, "Progress",
                          MenuWidgets::At(RightMiddle, RightMiddle, {-right, def.achievementBarY},
                                          def.achievementBarSize));
    MenuWidgets::Rounded(progress, def.achievementBarSize, def.achievementBarSize.y * 0.5f,
                         def.progressTrack);
    Image& fill = MenuWidgets::Rounded(MenuWidgets::Fill(progress, "Fill"), def.achievementBarSize,
                                       def.achievementBarSize.y * 0.5f, def.progressFill);
    fill.SetFill(ImageFill::Horizontal);

    // The text box is 40 * 1.4 = 56 high. Centred 28 above the strip's middle it spans 0 to 56,
    // and the bar at -34 spans -52 to -16, which leaves 16 between them.
    const glm::vec2 textSize{def.achievementBarSize.x, def.achievementTextSize * 1.4f};
    RectTransform& text = MenuWidgets::Rect(
        strip, "Description",
        MenuWidgets::At(RightMiddle, RightMiddle, {-right, def.achievementTextY}, textSize));
    RectTransform& shadow = MenuWidgets::Fill(text, "Text Shadow");
    shadow.SetAnchoredPosition(def.shadowOffset);
    Text& black = MenuWidgets::Label(
        shadow, look, {.size = def.achievementTextSize, .color = {0, 0, 0, 1}, .outlined = false});
    Text& yellow = MenuWidgets::FillLabel(
        text, look, {.size = def.achievementTextSize, .color = def.selectionColor});

    AchievementPanel& panel = strip.Object().AddComponent<AchievementPanel>();
    // The panel gets the same material that the badge already wears, so it can put the grey look
    // back after taking it off.
    panel.backgroundImage = picture;
    panel.blackAndWhiteMaterial = grey;
    panel.progressGameobject = progress.Object();
    panel.fillImage = fill;
    panel.achievementBlackTMP = black;
    panel.achievementYellowTMP = yellow;
    return Ref<AchievementPanel>(&panel);
}

} // namespace pombel
