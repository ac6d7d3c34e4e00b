#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace pombel {

class Image;
class RectTransform;
class ReviewPanel;

// One star of the rating prompt. Pressing it, or dragging onto it with the
// pointer held, rates that many stars: its number is its place among its
// siblings, the first being 1.
class Star : public Component, public IPointerDownHandler, public IPointerEnterHandler {
public:
    Ref<ReviewPanel> reviewPanel{};
    Ref<RectTransform> bottomRectTransform{};
    Ref<RectTransform> topRectTransform{}; // carries the coloured image
    glm::vec4 activatedColor{1.0f, 0.82f, 0.22f, 1.0f};
    glm::vec4 deactivatedColor{0.55f, 0.50f, 0.70f, 1.0f};

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;

    int Number() const;
    void SetOn(bool on);

    // Where the two layers rest, lit and unlit: a lit star stands up.
    static constexpr float OnTopY = 6.0f;
    static constexpr float OffBottomY = 3.5f;
};

} // namespace pombel
