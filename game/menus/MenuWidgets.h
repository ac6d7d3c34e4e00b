#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace pombel {

class Button;
class Font;
class Image;
class Text;
class UiMaterial;
class World;

// What every screen of the menu draws with: the game font and the outlined
// material of its labels (its own, so nothing else changes their outline).
struct MenuLook {
    std::shared_ptr<Font> font{};
    std::shared_ptr<UiMaterial> labelMaterial{};

    struct Def {
        float outlineWidth = 0.5f; // of the distance field's reach
        glm::vec4 outlineColor{0.16f, 0.08f, 0.36f, 1.0f};
    };
    static MenuLook Make(World& world, const Def& def);
};

struct LabelDef {
    std::string text{};
    float size = 56.0f;
    glm::vec4 color{1.0f};
    TextAlignH alignH = TextAlignH::Center;
    bool outlined = true;
};

// A chunky button: a face over a darker lip, an icon and a label on the
// face. Pressed, the face sinks onto the lip (ButtonClick) and "UIClick"
// sounds.
struct MenuButtonDef {
    std::string name = "Button";
    glm::vec2 size{220.0f, 220.0f};
    float radius = 56.0f;
    float lip = 16.0f;
    glm::vec4 faceColor{0.36f, 0.62f, 1.0f, 1.0f};
    glm::vec4 lipColor{0.18f, 0.32f, 0.72f, 1.0f};
    std::string icon{}; // a sprite name; empty: none
    glm::vec2 iconSize{110.0f, 110.0f};
    glm::vec2 iconOffset{0.0f, 0.0f}; // from the face's centre
    glm::vec4 iconColor{1.0f};
    std::string label{};
    float labelSize = 44.0f;
    glm::vec2 labelOffset{0.0f, 0.0f}; // from the face's centre
};

struct MenuButton {
    Ref<RectTransform> rect{}; // the whole button: what transitions move
    Ref<RectTransform> face{};
    Ref<Button> button{};
    Ref<Text> label{};
    Ref<Image> icon{};
};

// The menu's building blocks. Sizes are canvas units of the reference
// screen; every rounded picture is made at its widget's exact size.
class MenuWidgets {
public:
    static RectTransform& Rect(RectTransform& parent, const std::string& name,
                               const RectTransformDef& def);
    // A child filling `parent`.
    static RectTransform& Fill(RectTransform& parent, const std::string& name);
    static Image& Rounded(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                          bool catchesPointers = false);
    // A rounded panel of frosted glass: the blurred backdrop under its color,
    // which covers it by the color's alpha; the panel itself is opaque.
    static Image& Frosted(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                          bool catchesPointers = false);
    static Image& Plain(RectTransform& rect, glm::vec4 color, bool catchesPointers = false);
    static Image& Icon(RectTransform& rect, std::string_view sprite,
                       glm::vec4 color = glm::vec4(1));
    static Text& Label(RectTransform& rect, const MenuLook& look, const LabelDef& def);
    // A label in a new child filling `parent`.
    static Text& FillLabel(RectTransform& parent, const MenuLook& look, const LabelDef& def);
    static MenuButton RaisedButton(RectTransform& parent, const MenuLook& look,
                                   const MenuButtonDef& def, const RectTransformDef& place);

    // Anchors and pivot at one point of the parent (0..1 each way).
    static RectTransformDef At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static RectTransformDef At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                               glm::vec2 size);
};

} // namespace pombel
