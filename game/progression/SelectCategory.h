#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/progression/CatalogueEnums.h"

namespace pombel {

class Button;
class Image;
class RectTransform;
class SkinManager;

// One category tab of the wardrobe: picks which slot's items the grid
// shows. A tap counts only for the pointer that went down on the tab.
class SelectCategory : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    // Scene data.
    ItemSlot category = ItemSlot::Weapon;
    Ref<RectTransform> shadowRectTransform{};
    Ref<RectTransform> yellowRectTransform{}; // the highlight while selected
    Ref<RectTransform> buttonRectTransform{};
    Ref<Image> backgroundImage{};
    Ref<Button> button{};
    int pointerId = 0; // the pointer that went down here; 0 = none

    Ref<SkinManager> skinManager{};

    ItemSlot Category() const { return category; }
    // Highlights the tab; the wardrobe takes taps again when the button's
    // growth ends.
    void Select();
    void Deselect();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    static constexpr float SelectedScale = 1.2f;
    static constexpr float SelectedButtonScale = 1.1f;
    static constexpr float SelectSeconds = 0.2f;
    static constexpr float DeselectSeconds = 0.1f;
};

} // namespace pombel
