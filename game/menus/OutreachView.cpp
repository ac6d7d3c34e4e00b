/*
 * Builds the input parts of the outreach screens: a name field, a row of stars and a feedback form
 * with types, email, message and status. Each part is placed from the centre of the face it is
 * given, at heights and sizes taken from the view's def. BuildField makes all three text fields.
 * The builders create the objects, connect their components and return handles to them; reading
 * the input is left to whoever holds those handles.
 */
#include "game/menus/OutreachView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/outreach/FeedbackToggle.h"
#include "game/outreach/FeedbackType.h"
#include "game/outreach/Star.h"

namespace pombel {

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};

} // namespace

OutreachView::Field OutreachView::BuildField(RectTransform& parent, const MenuLook& look,
                                             const OutreachViewDef& def, const std::string& name,
                                             const std::string& placeholder, glm::vec2 size,
                                             float y, bool multiline) {
    RectTransform& box = MenuWidgets::Rect(parent, name, MenuWidgets::At(Centre, {0.0f, y}, size));
    // The box catches pointers because both labels in it do not, so a press anywhere on the field
    // reaches the object that holds the InputField.
    MenuWidgets::Rounded(box, size, def.fieldRadius, def.fieldColor, true);
    // The full inset is left at either side but only half of it above and below: with an inset of
    // 20, a field of 600 by 100 keeps 560 by 80 for text.
    const glm::vec2 inner = size - glm::vec2(2.0f * def.fieldTextInset, def.fieldTextInset);
    // Placeholder and typed text share this builder, so they have the same box, font and
    // alignment, and the typed text starts exactly where the hint stood. The returned pointer does
    // not own the component, which belongs to the object.
    auto label = [&](const std::string& labelName, const std::string& text, glm::vec4 color) {
        RectTransform& rect =
            MenuWidgets::Rect(box, labelName, MenuWidgets::At(Centre, {0.0f, 0.0f}, inner));
        return &rect.Object().AddComponent<Text>(
            TextDef{.text = text,
                    .font = look.font,
                    .fontSize = def.fieldTextSize,
                    .color = color,
                    .alignH = TextAlignH::Left,
                    .alignV = multiline ? TextAlignV::Top : TextAlignV::Middle,
                    .wrap = multiline,
                    .raycastTarget = false});
    };
    Text* hint = label("Placeholder", placeholder, def.placeholderColor);
    Text* text = label("Text", "", def.fieldTextColor);
    InputField& input = box.Object().AddComponent<InputField>();
    input.SetTextComponent(text);
    input.SetPlaceholder(hint);
    return {.input = Ref<InputField>(&input), .text = Ref<Text>(text)};
}

OutreachView::Field OutreachView::BuildNameField(RectTransform& face, const MenuLook& look,
                                                 const OutreachViewDef& def) {
    return BuildField(face, look, def, "Name Field", def.namePlaceholder, def.nameFieldSize,
                      def.nameFieldY, false);
}

std::vector<Ref<Star>> OutreachView::BuildStars(RectTransform& face, const OutreachViewDef& def) {
    std::vector<Ref<Star>> made;
    RectTransform& row = MenuWidgets::Rect(
        face, "Stars",
        MenuWidgets::At(Centre, {0.0f, def.starsY},
                        {def.starSpacing * static_cast<float>(def.stars), def.starSize}));
    // The index of the row's centre, which may fall between two stars. Five stars give 2 and
    // places from -2 to 2 spacings; four give 1.5 and places from -1.5 to 1.5.
    const float middle = static_cast<float>(def.stars - 1) * 0.5f;
    for (int i = 0; i < def.stars; ++i) {
        const float x = (static_cast<float>(i) - middle) * def.starSpacing;
        RectTransform& holder = MenuWidgets::Rect(
            row, "Star", MenuWidgets::At(Centre, {x, 0.0f}, glm::vec2(def.starSize)));
        // The holder takes the pointer; the layers only show.
        holder.Object().AddComponent<Image>(
            ImageDef{.color = glm::vec4(0.0f), .raycastTarget = true});
        // Both layers fill the holder, and the shadow is created first so that the colored star
        // lies over it.
        RectTransform& bottom = MenuWidgets::Fill(holder, "Bottom");
        MenuWidgets::Icon(bottom, SpriteRegistry::Star, def.starShadow);
        RectTransform& top = MenuWidgets::Fill(holder, "Top");
        // Starts in the same color that is handed to the star as its deactivated one, so the row
        // is unlit from the beginning.
        MenuWidgets::Icon(top, SpriteRegistry::Star, def.starUnlit);
        Star& star = holder.Object().AddComponent<Star>();
        star.bottomRectTransform = bottom;
        star.topRectTransform = top;
        star.activatedColor = def.starLit;
        star.deactivatedColor = def.starUnlit;
        // Added from left to right, so the index in the result is the star's place in the row.
        made.push_back(Ref<Star>(&star));
    }
    return made;
}

OutreachView::Form OutreachView::BuildFeedbackForm(RectTransform& face, const MenuLook& look,
                                                   const OutreachViewDef& def) {
    Form form;
    RectTransform& row = MenuWidgets::Rect(
        face, "Types",
        MenuWidgets::At(
            Centre, {0.0f, def.togglesY},
            {def.toggleSpacing * static_cast<float>(def.typeLabels.size()), def.toggleSize.y}));
    // One group on the row joins all the toggles made below, which makes them a single choice.
    ToggleGroup& group = row.Object().AddComponent<ToggleGroup>();
    // With no labels the unsigned subtraction wraps round, but the loop does not run then and the
    // value goes unused.
    const float middle = static_cast<float>(def.typeLabels.size() - 1) * 0.5f;
    for (size_t i = 0; i < def.typeLabels.size(); ++i) {
        const float x = (static_cast<float>(i) - middle) * def.toggleSpacing;
        RectTransform& holder = MenuWidgets::Rect(
            row, def.typeLabels[i], MenuWidgets::At(Centre, {x, 0.0f}, def.toggleSize));
        // The face rests at the holder's middle and sinks from there.
        RectTransform& faceRect = MenuWidgets::Fill(holder, "Face");
        Image& image = MenuWidgets::Rounded(faceRect, def.toggleSize, def.toggleSize.y * 0.5f,
                                            glm::vec4(1.0f), true);
        // The label lets pointers through to the face, where the image that catches them and the
        // toggle sit.
        MenuWidgets::FillLabel(faceRect, look,
                               {.text = def.typeLabels[i], .size = def.toggleTextSize});
        // Only the first toggle starts on, so a type is chosen before the player touches anything.
        Toggle& toggle = faceRect.Object().AddComponent<Toggle>(ToggleDef{.isOn = i == 0});
        toggle.SetGroup(&group);
        FeedbackToggle& type = faceRect.Object().AddComponent<FeedbackToggle>();
        // The position in typeLabels becomes the enum value, so the labels must stay in the order
        // of FeedbackType and must not outnumber its values. Reordering them alone would file
        // feedback under the wrong type.
        type.feedbackType = static_cast<FeedbackType>(i);
        type.image = image;
        type.selectedColor = def.toggleOn;
        type.defaultColor = def.toggleOff;
        form.toggles.push_back(Ref<FeedbackToggle>(&type));
    }
    form.email = BuildField(face, look, def, "Email Field", def.emailPlaceholder,
                            def.emailFieldSize, def.emailFieldY, false);
    // The only multiline field: its text wraps and starts at the top, while the others hold one
    // line, centred in height.
    form.message = BuildField(face, look, def, "Message Field", def.messagePlaceholder,
                              def.messageFieldSize, def.messageFieldY, true);
    // As wide as the message field and one line high, at 1.5 times the text size. The text starts
    // empty, so nothing shows until the holder of form.status sets it.
    RectTransform& status =
        MenuWidgets::Rect(face, "Status",
                          MenuWidgets::At(Centre, {0.0f, def.statusY},
                                          {def.messageFieldSize.x, def.statusSize * 1.5f}));
    form.status = MenuWidgets::Label(
        status, look, {.text = "", .size = def.statusSize, .color = def.statusColor});
    return form;
}

} // namespace pombel
