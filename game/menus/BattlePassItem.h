#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace pombel {

class BattlePass;
class Button;
class Image;
class RectTransform;
class SceneObject;

// One reward cell of the battle pass strip. Locked or unlocked as the strip
// decides when it is made; selectable either way. A tap counts only for the
// pointer that went down on the cell.
class BattlePassItem : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    // Scene data.
    std::string itemId{}; // the battle pass reward's id
    Ref<RectTransform> itemRectTransform{};
    Ref<RectTransform> shadowRectTransform{};
    Ref<RectTransform> yellowRectTransform{}; // the selection highlight
    Ref<RectTransform> buttonRectTransform{};
    Ref<RectTransform> levelRectTransform{}; // the level badge
    Ref<Image> backgroundImage{};
    Ref<Image> iconImage{};
    Ref<Button> button{};
    Ref<SceneObject> lockGameobject{}; // the lock shown over a reward still ahead
    int pointerId = 0;                 // the pointer that went down here; 0 = none

    Ref<BattlePass> battlePass{};

    const std::string& ItemID() const { return itemId; }
    void Start() override;
    void Unlock();
    void Lock();
    bool IsLocked() const { return locked; }
    // The highlight grows in; the strip takes taps again when the badge has.
    void Select();
    void Deselect();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    bool locked = false;
};

} // namespace pombel
