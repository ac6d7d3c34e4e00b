/*
 * Asks once for the player's name, filters it as it is typed and saves it. Awake destroys the
 * canvas object when a choice is already recorded; otherwise it registers the panel and listens to
 * the input. SetName then writes the name and the chosen mark, passes the name to the fighter and
 * the label, and hands the closing to `onNamed` or does it itself.
 */
#include "game/outreach/NameSelection.h"

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/Character.h"

namespace pombel {

NameSelection* NameSelection::Instance(World& world) {
    return InstanceOf<NameSelection>(world);
}

bool NameSelection::IsDue(const KeyValueStore& store) {
    return !store.HasKey(SavedKeys::PlayerNameChosen);
}

// The replacement character is dropped even when the font has a glyph for it. Filtering a filtered
// text changes nothing, which ends the round of events that ValueChanged starts.
std::string NameSelection::Filter(const Font& font, const std::string& value) {
    std::string kept;
    for (const char32_t c : Utf8::Decode(value)) {
        if (!Utf8::IsControl(c) && c != Utf8::Replacement && font.HasGlyph(c))
            Utf8::Append(kept, c);
    }
    return kept;
}

void NameSelection::Awake() {
    World& world = GetWorld();
    if (!IsDue(Store(world))) {
        if (canvasGameobject) canvasGameobject->Destroy();
        return;
    }
    Instances(world).Set(*this);
    if (!nameInput) return;
    nameInput->SetCharacterLimit(MaxNameLength);
    const Ref<NameSelection> self(this);
    nameInput->OnValueChanged().AddListener([self](const std::string& value) {
        if (self) self->ValueChanged(value);
    });
}

void NameSelection::ValueChanged(const std::string& value) {
    if (value.empty() || !nameInput) return;
    const Text* text = nameInput->TextComponent();
    const Font* font = text && text->GetFont() ? text->GetFont().get() : nullptr;
    if (!font || !font->IsValid()) return;
    const std::string kept = Filter(*font, value);
    // Setting it raises this again with a text that passes.
    if (kept != value) nameInput->SetText(kept);
}

void NameSelection::SetName() {
    KeyValueStore& store = Store(GetWorld());
    const std::string typed = nameInput ? nameInput->GetText() : std::string();
    // An empty name would leave the fighter unnamed over its head and on the
    // scoreboard; the seeded one stays instead.
    if (!typed.empty()) store.SetString(SavedKeys::PlayerName, typed);
    // Set even when nothing was typed, so confirming an empty field also counts as a choice and
    // IsDue turns false.
    store.SetInt(SavedKeys::PlayerNameChosen, 1);
    // Read back, as it may be the name saved earlier.
    const std::string name = store.GetString(SavedKeys::PlayerName);
    if (playerCharacter) playerCharacter->SetName(name);
    if (nameLabel) nameLabel->SetText(name);
    Log::Info("Player named {}", name);
    if (onNamed) {
        onNamed();
    } else if (canvasGameobject) {
        canvasGameobject->Destroy();
    }
}

} // namespace pombel
