#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace pombel {

class Button;
class RectTransform;

// Press feedback of a button: while held, its face rests on its anchor;
// released by the same pointer, it goes back; a click sounds "UIClick".
class ButtonClick : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
public:
    Ref<RectTransform> rectTransform;
    glm::vec3 initialAnchorPos{0.0f};
    Ref<Button> button;
    int pointerId = 0; // 0: no pointer holds the press

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    bool Interactable() const;
};

} // namespace pombel
