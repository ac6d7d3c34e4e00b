/*
 * Builds the rows of the settings screen and keeps their controls in step with the saved settings.
 * A press or a toggle runs a listener, which calls a method of the screen; that method writes to
 * PlayerSettings and then calls Refresh, which reads the values back into the controls. The
 * controls therefore hold no state of their own that counts: PlayerSettings does. Build makes the
 * component first, so that the listeners can hold a handle to it, and fills its handles row by
 * row.
 */
#include "game/menus/SettingsScreen.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/SoundCues.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/GameVersion.h"
#include "game/menus/MenuIcons.h"

namespace pombel {

namespace {

constexpr glm::vec2 RightMiddle{1.0f, 0.5f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

// Both sides are cast first, since an integer division would give 0 for every volume below the
// maximum.
float Fraction(int percent) {
    return static_cast<float>(percent) / static_cast<float>(PlayerSettings::MaxVolume);
}

RectTransform& Row(RectTransform& content, const SettingsScreenDef& def, const char* name,
                   int index) {
    // Rows hang down from the top of the content: with the default height 150 and gap 36, index 2
    // sits at -(2 x 186) = -372.
    const float y = -static_cast<float>(index) * (def.rowHeight + def.rowGap);
    RectTransform& row = MenuWidgets::Rect(content, name, {});
    // The anchors span the content's top edge, so the zero width in the size delta below means as
    // wide as the content.
    row.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row.SetPivot(TopCentre);
    row.SetSizeDelta({0.0f, def.rowHeight});
    row.SetAnchoredPosition({0.0f, y});
    return row;
}

void RowLabel(RectTransform& row, const MenuLook& look, const SettingsScreenDef& def,
              const std::string& text) {
    RectTransform& label = MenuWidgets::Rect(row, "Label", {});
    label.Stretch();
    MenuWidgets::Label(
        label, look,
        {.text = text, .size = def.labelSize, .color = def.labelColor, .alignH = TextAlignH::Left});
}

// Handles to the two controls of a volume row that Refresh updates; the buttons need none, as
// their listeners are attached in VolumeRow.
struct VolumeControls {
    Ref<Bar> bar;
    Ref<Text> value;
};

// [-] [bar with the percentage] [+], at the row's right; `step` is called
// with -1 or +1.
VolumeControls VolumeRow(RectTransform& row, const MenuLook& look, const SettingsScreenDef& def,
                         std::function<void(int)> step) {
    // The positions are worked out from the right edge leftwards. With the defaults the plus sits
    // at 0, the bar at -(116 + 16) = -132 and the minus at -132 - 300 - 16 = -448.
    const float plusX = 0.0f;
    const float barX = -(def.stepButton.size.x + def.controlGap);
    const float minusX = barX - def.barSize.x - def.controlGap;
    // Both buttons start as copies of the shared definition, so they differ in name and icon
    // alone.
    MenuButtonDef plus = def.stepButton;
    plus.name = "Louder";
    plus.icon = std::string(MenuIcons::Plus);
    MenuButtonDef minus = def.stepButton;
    minus.name = "Softer";
    minus.icon = std::string(MenuIcons::Minus);
    MenuButton louder = MenuWidgets::RaisedButton(
        row, look, plus, MenuWidgets::At(RightMiddle, {plusX, 0.0f}, plus.size));
    MenuButton softer = MenuWidgets::RaisedButton(
        row, look, minus, MenuWidgets::At(RightMiddle, {minusX, 0.0f}, minus.size));
    // Each listener keeps its own copy of `step`, which has to outlive this call.
    louder.button->OnClick().AddListener([step] { step(1); });
    softer.button->OnClick().AddListener([step] { step(-1); });

    RectTransform& track =
        MenuWidgets::Rect(row, "Volume", MenuWidgets::At(RightMiddle, {barX, 0.0f}, def.barSize));
    // A radius of half the height makes the ends full half circles: 32 for the default height of
    // 64.
    MenuWidgets::Rounded(track, def.barSize, def.barSize.y * 0.5f, def.trackColor);
    RectTransform& fillRect = MenuWidgets::Fill(track, "Fill");
    Image& fill = MenuWidgets::Rounded(fillRect, def.barSize, def.barSize.y * 0.5f, def.fillColor);
    fill.SetFill(ImageFill::Horizontal);
    Bar& bar = track.Object().AddComponent<Bar>();
    // The bar drives the fill image, so the image's horizontal fill shows the volume fraction
    // inside the track.
    bar.SetFillImage(&fill);
    Text& value = MenuWidgets::FillLabel(track, look, {.size = def.valueSize});
    return {bar, value};
}

Toggle& ToggleRow(RectTransform& row, const SettingsScreenDef& def) {
    RectTransform& box = MenuWidgets::Rect(
        row, "Toggle", MenuWidgets::At(RightMiddle, {0.0f, 0.0f}, glm::vec2(def.toggleSize)));
    MenuWidgets::Rounded(box, glm::vec2(def.toggleSize), def.toggleSize * 0.3f, def.toggleColor,
                         true);
    RectTransform& check = MenuWidgets::Fill(box, "Check");
    Image& mark = MenuWidgets::Icon(check, MenuIcons::Check, def.checkColor);
    Toggle& toggle = box.Object().AddComponent<Toggle>();
    // The check mark is the toggle's graphic, the part that shows its state; the box behind it
    // stays as it is.
    toggle.SetGraphic(&mark);
    return toggle;
}

void Click(World& world) {
    // Without a sound manager the press is silent, and the setting is still changed.
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(SoundCues::UIClick);
}

} // namespace

void SettingsScreen::Awake() {
    Refresh();
}

// Reads the settings again each time the screen is enabled, as they may have changed since the
// last time.
void SettingsScreen::OnEnable() {
    Refresh();
}

// Each handle is checked, so this can run before Build has filled them or on a screen that lacks
// some of the controls.
void SettingsScreen::Refresh() {
    World& world = GetWorld();
    const int music = PlayerSettings::MusicVolume(world);
    const int effects = PlayerSettings::EffectsVolume(world);
    // The controls are set without notifying. A notifying toggle would call its listener, which
    // saves, clicks and comes back here.
    if (musicBar) musicBar->SetValueWithoutNotify(Fraction(music));
    if (musicValueTMP) musicValueTMP->SetText(Percent(music));
    if (effectsBar) effectsBar->SetValueWithoutNotify(Fraction(effects));
    if (effectsValueTMP) effectsValueTMP->SetText(Percent(effects));
    if (analyticsToggle)
        analyticsToggle->SetIsOnWithoutNotify(PlayerSettings::AnalyticsSharing(world));
    if (motionToggle) motionToggle->SetIsOnWithoutNotify(PlayerSettings::ReducedMotion(world));
    if (versionTMP) versionTMP->SetText(VersionText());
}

void SettingsScreen::StepMusic(int direction) {
    World& world = GetWorld();
    // The step starts from the stored volume and not from the bar: at 70 with a step of 10,
    // direction -1 asks for 60.
    PlayerSettings::SetMusicVolume(world,
                                   PlayerSettings::MusicVolume(world) + direction * volumeStep);
    // Shows what was actually stored, which need not be the value asked for.
    Refresh();
}

void SettingsScreen::StepEffects(int direction) {
    World& world = GetWorld();
    PlayerSettings::SetEffectsVolume(world,
                                     PlayerSettings::EffectsVolume(world) + direction * volumeStep);
    Refresh();
}

void SettingsScreen::SetAnalyticsSharing(bool on) {
    // The choice is stored first, so that the Refresh at the end reads the new value back into the
    // toggle.
    PlayerSettings::SetAnalyticsSharing(GetWorld(), on);
    Click(GetWorld());
    Refresh();
}

void SettingsScreen::SetReducedMotion(bool on) {
    PlayerSettings::SetReducedMotion(GetWorld(), on);
    Click(GetWorld());
    Refresh();
}

std::string SettingsScreen::VersionText() {
    return "Version " + std::string(GameVersion());
}

SettingsScreen& SettingsScreen::Build(RectTransform& content, const MenuLook& look,
                                      const SettingsScreenDef& def) {
    SettingsScreen& screen = content.Object().AddComponent<SettingsScreen>();
    // Copied from the definition, because the step methods need it after Build and the definition
    // is not kept.
    screen.volumeStep = def.volumeStep;
    // The listeners capture this handle and test it before use, so a press that comes after the
    // screen is gone does nothing.
    const Ref<SettingsScreen> self(&screen);

    RectTransform& music = Row(content, def, "Music", 0);
    RowLabel(music, look, def, def.musicLabel);
    const VolumeControls musicControls = VolumeRow(music, look, def, [self](int direction) {
        if (self) self->StepMusic(direction);
    });
    screen.musicBar = musicControls.bar;
    screen.musicValueTMP = musicControls.value;

    RectTransform& effects = Row(content, def, "Effects", 1);
    RowLabel(effects, look, def, def.effectsLabel);
    const VolumeControls effectsControls = VolumeRow(effects, look, def, [self](int direction) {
        if (self) self->StepEffects(direction);
    });
    screen.effectsBar = effectsControls.bar;
    screen.effectsValueTMP = effectsControls.value;

    RectTransform& analytics = Row(content, def, "Analytics", 2);
    RowLabel(analytics, look, def, def.analyticsLabel);
    Toggle& sharing = ToggleRow(analytics, def);
    sharing.OnValueChanged().AddListener([self](bool on) {
        if (self) self->SetAnalyticsSharing(on);
    });
    // Stored after the listener is attached; until Refresh has run with this handle set, the
    // toggle does not show the saved choice.
    screen.analyticsToggle = sharing;

    RectTransform& motion = Row(content, def, "Motion", 3);
    RowLabel(motion, look, def, def.motionLabel);
    Toggle& reduced = ToggleRow(motion, def);
    reduced.OnValueChanged().AddListener([self](bool on) {
        if (self) self->SetReducedMotion(on);
    });
    screen.motionToggle = reduced;

    // The last of the five rows: with the defaults it starts at -744 and ends at -894, which the
    // content's height has to leave room for above the version text.
    RectTransform& feedbackRow = Row(content, def, "Feedback", 4);
    MenuButton feedback = MenuWidgets::RaisedButton(
        feedbackRow, look, def.feedbackButton,
        MenuWidgets::At({0.5f, 0.5f}, {0.0f, 0.0f}, def.feedbackButton.size));
    // No listener is attached here; the handle is what lets the scene do it.
    screen.feedbackButton = feedback.button;

    // Anchored to the bottom of the content and not to the rows, so adding a row does not move it.
    RectTransform& version = MenuWidgets::Rect(
        content, "Version", MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.versionBox));
    screen.versionTMP = MenuWidgets::Label(
        version, look, {.text = VersionText(), .size = def.versionSize, .color = def.versionColor});
    return screen;
}

} // namespace pombel
