#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace pombel {

class Button;
class Image;
class RectTransform;
class SceneObject;
class SkinManager;

// One cell of the wardrobe's grid: an owned item's icon on a background in
// its rarity's color, with a mark while it is worn. A tap counts only for
// the pointer that went down on the cell.
class ItemUI : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    // Template data.
    std::string id{};
    Ref<Button> button{};
    Ref<RectTransform> parentRectTransform{}; // pulses when the item is worn
    Ref<SceneObject> selectedGameobject{};    // the worn mark
    Ref<Image> backgroundImage{};
    Ref<Image> iconImage{};
    int pointerId = 0; // the pointer that went down here; 0 = none

    // Set by the wardrobe that made the cell.
    Ref<SkinManager> skinManager{};

    const std::string& ID() const { return id; }
    void SetItemID(std::string_view itemId) { id = itemId; }
    void SetColors(glm::vec4 itemColor);
    // The interface picture's name.
    void SetIcon(std::string_view gearSprite);
    // Worn: the mark shows, the cell pulses, and the wardrobe takes taps
    // again once the pulse is over.
    void Select();
    void Deselect();
    bool IsSelected() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseSeconds = 0.1f;
    static constexpr int PulseLoops = 2;         // there and back
    static constexpr float SelectSeconds = 0.2f; // real time, then taps again
};

} // namespace pombel
