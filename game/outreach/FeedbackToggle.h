#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/outreach/FeedbackType.h"

namespace pombel {

class FeedbackPanel;
class Image;
class RectTransform;
class Toggle;

// One feedback type's toggle. Switched on it picks its type; a picked type
// cannot be clicked again. While pressed it sinks a little.
class FeedbackToggle : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    glm::vec4 selectedColor{1.0f, 0.82f, 0.22f, 1.0f};
    glm::vec4 defaultColor{0.55f, 0.50f, 0.80f, 1.0f};
    FeedbackType feedbackType = FeedbackType::Bug;
    Ref<Image> image{};
    Ref<FeedbackPanel> feedbackPanel{};

    void Awake() override;
    void OnValueChanged(bool value);
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    static constexpr glm::vec2 PressedPosition{0.0f, -3.0f};

private:
    void Show(bool on);

    Ref<RectTransform> rectTransform{};
    Ref<Toggle> toggle{};
    glm::vec2 initialAnchorPos{0.0f};
};

} // namespace pombel
