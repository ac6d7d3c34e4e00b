#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiFrameInput.h"

namespace pombel {

class Graphic;
class Text;

struct InputFieldDef {
    std::string text{};
    int characterLimit = 0; // in characters (code points); 0 = no limit
    bool interactable = true;
};

// A one-line text entry. A click focuses it; while focused it takes the typed
// characters, backspace and enter from the frame input (the caret stays at
// the end). A press anywhere else, or enter, ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    // Decides whether `next` may be appended to `current`; a refused
    // character is dropped (the name entry refuses what its font cannot draw).
    using Validator = std::function<bool(const std::string& current, char32_t next)>;

    explicit InputField(const InputFieldDef& def = {});

    const std::string& GetText() const { return text; }
    // Cut to the character limit; raises OnValueChanged when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    void Clear() { SetText({}); }

    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    void SetValidator(Validator value) { validator = std::move(value); }

    // The text that shows the value, and a graphic shown only while empty.
    void SetTextComponent(Text* value);
    Text* TextComponent() const { return textComponent.Get(); }
    void SetPlaceholder(Graphic* value);

    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
    UiEvent<const std::string&>& OnSubmit() { return onSubmit; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit; }

    bool IsFocused() const { return focused; }
    void Focus();
    void Unfocus();

    // Used by the interface system for the focused field.
    void ApplyInput(const TextInputEvent& event);
    void SetFocusedState(bool value); // raises OnEndEdit when focus is lost

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Change(std::string value, bool notify);
    void Refresh();

    std::string text{};
    int characterLimit;
    Validator validator;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    bool focused = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onEndEdit;
};

} // namespace pombel
