#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace pombel {

enum class ImageFill { None, Horizontal, Vertical };
enum class ImageFillOrigin {
    Start, // from the left (horizontal) or the bottom (vertical)
    End,   // from the right or the top
};

struct ImageDef {
    glm::vec4 color{1.0f};
    std::string sprite{}; // empty: a plain colored rectangle
    ImageFill fill = ImageFill::None;
    ImageFillOrigin fillOrigin = ImageFillOrigin::Start;
    float fillAmount = 1.0f;
    bool raycastTarget = true;
    std::shared_ptr<UiMaterial> material{}; // e.g. a greyscale look; null = UI/Image
};

// A sprite or a flat color filling the element's rectangle, optionally
// filled only partly (a progress bar).
class Image : public Graphic {
public:
    explicit Image(const ImageDef& def = {});

    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string value) { sprite = std::move(value); }
    ImageFill Fill() const { return fill; }
    void SetFill(ImageFill value, ImageFillOrigin origin = ImageFillOrigin::Start);
    ImageFillOrigin FillOrigin() const { return fillOrigin; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value); // clamped to 0..1

    void Emit(UiMeshWriter& out, const UiRect& rect, float alpha) override;

private:
    std::string sprite;
    ImageFill fill;
    ImageFillOrigin fillOrigin;
    float fillAmount;
};

} // namespace pombel
