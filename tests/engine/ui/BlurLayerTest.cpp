// A blur layer shows while its "_FrostIntensity" is above 0 and hides at 0,
// so a layer at rest makes the blur chain read nothing.
#include "engine/ui/BlurLayer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMaterial.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

TEST(BlurLayer, TheImageShowsOnlyWhileTheIntensityIsAboveZero) {
    World world;
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    RectTransform& canvas = root.AddComponent<RectTransform>();
    RectTransform& layer = RectTransform::Create(world, "Frost", canvas);
    const auto frost = UiMaterial::Create("Frost", UiShaders::FrostedBlur);
    Image& image = layer.Object().AddComponent<Image>(ImageDef{.material = frost});
    layer.Object().AddComponent<BlurLayer>();

    for (const float intensity : {0.0f, 0.01f, 1.0f, 0.0f, -0.5f}) {
        frost->SetFloat(UiMaterial::FrostIntensity, intensity);
        test::StepFrames(world, 1);
        EXPECT_EQ(image.Enabled(), intensity > 0.0f) << intensity;
    }
}

} // namespace
} // namespace pombel
