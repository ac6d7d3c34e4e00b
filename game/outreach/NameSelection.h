#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Character;
class Font;
class InputField;
class KeyValueStore;
class SceneObject;
class Text;
class WidgetGroup;
class World;

// The first-start name panel over the menu. It stays until the player has
// named the fighter once; the seeded "Pombel" + four digits is kept until
// then. Characters the input's own font cannot draw never stay in the name.
class NameSelection : public Component {
public:
    static NameSelection* Instance(World& world);

    Ref<InputField> nameInput{};
    Ref<WidgetGroup> nameSelectionCanvasGroup{};
    Ref<Character> playerCharacter{}; // the fighter shown in the menu, if any
    Ref<SceneObject> canvasGameobject{};
    Ref<Text> nameLabel{}; // the menu's own display of the name, if any
    // Runs once the name is saved: the menu closes the panel.
    std::function<void()> onNamed{};

    void Awake() override;

    // Bound to the input's value-changed event.
    void ValueChanged(const std::string& value);
    // Bound to the confirm button (and the obvious call for a scripted
    // player): saves the typed name, or keeps the saved one when nothing
    // was typed, renames the fighter and closes the panel.
    void SetName();

    // Whether a menu starting with this store shows the panel.
    static bool IsDue(const KeyValueStore& store);
    // `value` without the code points `font` itself has no glyph for, nor
    // control characters.
    static std::string Filter(const Font& font, const std::string& value);

    static constexpr int MaxNameLength = 16; // code points
};

} // namespace pombel
