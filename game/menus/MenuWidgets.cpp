/*
 * Builds the menu's interface pieces as scene objects, most of them a rect with one graphic
 * component on it. The small builders each handle one piece, and RaisedButton stacks them into a
 * lip, a face and an optional icon and label. Placement goes through At, and text takes its font
 * and outline from a MenuLook, made beforehand and passed in, so labels given the same look share
 * one material.
 */
#include "game/menus/MenuWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/game_state/ButtonClick.h"

namespace pombel {

namespace {

constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
// A label's box: a little wider than a narrow face, so short words fit.
constexpr float LabelBoxWidthOfFace = 1.4f;
constexpr float LabelBoxHeightOfSize = 1.5f;

} // namespace

MenuLook MenuLook::Make(World& world, const Def& def) {
    MenuLook look;
    look.font = DefaultFont(world);
    // Without a font, or with a font that has no material, labelMaterial stays null, and Label
    // then passes null even for outlined text. The clone keeps the outline settings off the font's
    // own material.
    if (look.font && look.font->Material()) {
        look.labelMaterial = look.font->Material()->Clone("Menu Labels");
        look.labelMaterial->SetFloat(UiMaterial::OutlineWidth, def.outlineWidth);
        look.labelMaterial->SetColor(UiMaterial::OutlineColor, def.outlineColor);
    }
    return look;
}

// Uses the anchor as the pivot too, so a widget anchored at the bottom centre is placed by its own
// bottom centre.
RectTransformDef MenuWidgets::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return At(anchor, anchor, position, size);
}

RectTransformDef MenuWidgets::At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                                 glm::vec2 size) {
    return {.anchorMin = anchor,
            .anchorMax = anchor,
            .pivot = pivot,
            .anchoredPosition = position,
            .sizeDelta = size};
}

RectTransform& MenuWidgets::Rect(RectTransform& parent, const std::string& name,
                                 const RectTransformDef& def) {
    return RectTransform::Create(parent.GetWorld(), name, parent, def);
}

RectTransform& MenuWidgets::Fill(RectTransform& parent, const std::string& name) {
    RectTransform& rect = RectTransform::Create(parent.GetWorld(), name, parent);
    rect.Stretch();
    return rect;
}

Image& MenuWidgets::Rounded(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                            bool catchesPointers) {
    // Size and radius lose their fractions here, so the picture for a width of 220.9 is made 220
    // wide.
    return rect.Object().AddComponent<Image>(
        ImageDef{.color = color,
                 .sprite = SpriteRegistry::RoundedRect(glm::ivec2(size), static_cast<int>(radius)),
                 .raycastTarget = catchesPointers});
}

Image& MenuWidgets::Frosted(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                            bool catchesPointers) {
    // Each panel gets a material of its own, since the tint set on it depends on that panel's
    // color.
    auto frost = UiMaterial::Create("Frosted " + rect.Object().Name(), UiShaders::FrostedPanel);
    // The alpha moves from the color to the shader's tint, and the image below gets alpha 1. Left
    // in the color as well, it would make the panel itself see-through.
    frost->SetFloat(UiMaterial::Tint, color.a);
    Image& image = Rounded(rect, size, radius, glm::vec4(glm::vec3(color), 1.0f), catchesPointers);
    image.SetMaterial(std::move(frost));
    return image;
}

Image& MenuWidgets::Plain(RectTransform& rect, glm::vec4 color, bool catchesPointers) {
    return rect.Object().AddComponent<Image>(
        ImageDef{.color = color, .raycastTarget = catchesPointers});
}

Image& MenuWidgets::Icon(RectTransform& rect, std::string_view sprite, glm::vec4 color) {
    // Icons do not catch pointers, so a press on a button's icon reaches the face beneath.
    return rect.Object().AddComponent<Image>(
        ImageDef{.color = color, .sprite = std::string(sprite), .raycastTarget = false});
}

Text& MenuWidgets::Label(RectTransform& rect, const MenuLook& look, const LabelDef& def) {
    return rect.Object().AddComponent<Text>(
        TextDef{.text = def.text,
                .font = look.font,
                .fontSize = def.size,
                .color = def.color,
                .alignH = def.alignH,
                .alignV = TextAlignV::Middle,
                .raycastTarget = false,
                .material = def.outlined ? look.labelMaterial : nullptr});
}

Text& MenuWidgets::FillLabel(RectTransform& parent, const MenuLook& look, const LabelDef& def) {
    return Label(Fill(parent, "Label"), look, def);
}

MenuButton MenuWidgets::RaisedButton(RectTransform& parent, const MenuLook& look,
                                     const MenuButtonDef& def, const RectTransformDef& place) {
    MenuButton made;
    RectTransform& root = Rect(parent, def.name, place);
    made.rect = root;
    // The lip's height is taken off, so that the raised face and the lip together fill the full
    // size: 220 by 220 with a lip of 16 gives a face of 220 by 204, standing from 16 to 220.
    const glm::vec2 faceSize{def.size.x, def.size.y - def.lip};
    // Created before the face, so that the face covers it and only the bottom strip shows.
    RectTransform& lip = Rect(root, "Lip", At(BottomCentre, {0.0f, 0.0f}, faceSize));
    Rounded(lip, faceSize, def.radius, def.lipColor);
    // Raised by the lip; ButtonClick rests it on its anchor while pressed.
    RectTransform& face = Rect(root, "Face", At(BottomCentre, {0.0f, def.lip}, faceSize));
    // The face alone catches pointers, which is why Button and ButtonClick sit on its object and
    // not on the root.
    Rounded(face, faceSize, def.radius, def.faceColor, true);
    made.face = face;
    made.button = face.Object().AddComponent<Button>();
    face.Object().AddComponent<ButtonClick>();
    // With an empty icon or label nothing is created and the matching handle stays empty, so
    // callers must check it before use.
    if (!def.icon.empty()) {
        RectTransform& icon = Rect(face, "Icon", At(Centre, def.iconOffset, def.iconSize));
        made.icon = Icon(icon, def.icon, def.iconColor);
    }
    if (!def.label.empty()) {
        // The default size of 220 and label size of 44 give a box of 308 by 66, reaching 44 past
        // the face on either side.
        const glm::vec2 box{faceSize.x * LabelBoxWidthOfFace, def.labelSize * LabelBoxHeightOfSize};
        RectTransform& label = Rect(face, "Label", At(Centre, def.labelOffset, box));
        made.label = Label(label, look, {.text = def.label, .size = def.labelSize});
    }
    return made;
}

} // namespace pombel
