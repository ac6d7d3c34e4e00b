/*
 * Enables or disables the object's Image on each late update, from the intensity in its material
 * override.
 */
#include "engine/ui/BlurLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMaterial.h"

namespace pombel {

void BlurLayer::LateUpdate() {
    Image* image = Object().GetComponent<Image>();
    if (!image) return;
    const std::shared_ptr<UiMaterial>& material = image->MaterialOverride();
    // Without an override the intensity counts as 0, which disables the image.
    const float intensity = material ? material->GetFloat(UiMaterial::FrostIntensity) : 0.0f;
    image->SetEnabled(intensity > 0.0f);
}

} // namespace pombel
