/*
 * Holds an editable string and mirrors it into a text component and a placeholder. Edits after
 * construction, whether typed or set by code, pass through Change, which applies the limit,
 * refreshes the visuals and then notifies. Focus is shared with UiSystem: Focus and Unfocus ask
 * the system, while SetFocusedState changes the field's own flag and raises the end-edit event.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace pombel {

InputField::InputField(const InputFieldDef& def)
    : Selectable(def.interactable), characterLimit(std::max(def.characterLimit, 0)) {
    text = characterLimit > 0 ? Utf8::Truncate(def.text, static_cast<size_t>(characterLimit))
                              : def.text;
}

void InputField::SetText(std::string value) {
    Change(std::move(value), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Change(std::move(value), false);
}

// A negative limit becomes 0, meaning none. Text that is now too long is cut at once, and
// listeners hear of it.
void InputField::SetCharacterLimit(int value) {
    characterLimit = std::max(value, 0);
    if (characterLimit > 0 && Utf8::CodepointCount(text) > static_cast<size_t>(characterLimit)) {
        Change(Utf8::Truncate(text, static_cast<size_t>(characterLimit)), true);
    }
}

void InputField::Change(std::string value, bool notify) {
    if (characterLimit > 0) value = Utf8::Truncate(value, static_cast<size_t>(characterLimit));
    // The comparison follows the cut, so typing past the limit or setting the same text again
    // raises no event.
    if (value == text) return;
    text = std::move(value);
    Refresh();
    // Listeners get a copy: one may set the text again (dropping a character).
    if (notify) onValueChanged.Invoke(std::string(text));
}

// The component shown before is not cleared; it keeps its last text and caret.
void InputField::SetTextComponent(Text* value) {
    textComponent = value;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value;
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->SetText(text);
        t->SetCaretVisible(focused);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    GetWorld().GetOrAddSystem<UiSystem>().SetFocus(this);
}

void InputField::Unfocus() {
    if (!focused) return;
    // Going through the system keeps its focused field in step with this flag. The direct path
    // serves when there is no system or it points at another field.
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>(); ui && ui->FocusedField() == this) {
        ui->SetFocus(nullptr);
    } else {
        SetFocusedState(false);
    }
}

void InputField::SetFocusedState(bool value) {
    // Repeated calls with the same value do nothing, so one loss of focus raises one end-edit
    // event. The flag changes before the event, so a listener that calls Unfocus returns at once.
    if (focused == value) return;
    focused = value;
    Refresh();
    if (!focused) onEndEdit.Invoke(std::string(text));
}

void InputField::ApplyInput(const TextInputEvent& event) {
    if (!focused || !IsInteractable()) return;
    switch (event.kind) {
    case TextInputKind::Text: {
        // One change per character, as if each were its own key press.
        for (char32_t c : Utf8::Decode(event.text)) {
            if (c < U' ' || c == 0x7F) continue; // control characters
            // Counted again for each character, since a listener may have changed the text. With
            // limit 3 and "ab" present, typing "cde" adds c and stops at d.
            if (characterLimit > 0 &&
                Utf8::CodepointCount(text) >= static_cast<size_t>(characterLimit)) {
                break;
            }
            // The validator sees the text as it stands now, including characters accepted earlier
            // from the same event.
            if (validator && !validator(text, c)) continue;
            std::string next = text;
            Utf8::Append(next, c);
            Change(std::move(next), true);
            if (!focused) break; // a listener ended the edit
        }
        break;
    }
    case TextInputKind::Backspace: {
        std::string next = text;
        if (Utf8::RemoveLast(next)) Change(std::move(next), true);
        break;
    }
    case TextInputKind::Submit:
        // Submit listeners run while the field still has focus, ahead of the end-edit event.
        onSubmit.Invoke(std::string(text));
        Unfocus();
        break;
    }
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) Focus();
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    Unfocus();
}

} // namespace pombel
