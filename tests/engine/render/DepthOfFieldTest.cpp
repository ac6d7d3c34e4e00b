// The depth of field: its blur by distance, and how a frame runs it.
#include "engine/render/DepthOfField.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Volume.h"
#include "engine/render/WorldRender.h"

namespace pombel {
namespace {

// The radius comes out in pixels of an image this high, because the cap is a fraction of the
// height.
constexpr float Height = 960.0f;

TEST(DepthOfFieldBlur, SharpAtTheFocusAndWiderWithDistanceAndAnOpenAperture) {
    DepthOfFieldSettings lens{.focusDistance = 4.0f, .aperture = 5.0f};
    EXPECT_FLOAT_EQ(DepthOfField::BlurRadius(lens, 4.0f, Height), 0.0f);
    const float far = DepthOfField::BlurRadius(lens, 40.0f, Height);
    EXPECT_GT(far, DepthOfField::BlurRadius(lens, 8.0f, Height));
    EXPECT_GT(DepthOfField::BlurRadius(lens, 1.0f, Height), 0.0f) << "in front blurs too";
    DepthOfFieldSettings closed = lens;
    closed.aperture = 32.0f;
    // Blur shrinks as the f-number grows: 32 against 5 is 6.4 times less, so a fifth leaves some
    // room.
    EXPECT_LT(DepthOfField::BlurRadius(closed, 40.0f, Height), far / 5.0f);
    EXPECT_LT(DepthOfField::BlurRadius(closed, 40.0f, Height), 1.0f) << "f/32 looks sharp";
}

TEST(DepthOfFieldBlur, AFocusNearerThanTheLensBlursEverythingUpToTheCap) {
    // The focus lies closer than the lens can focus, where the usual formula breaks down. The
    // expected answer is the cap at each distance, not a negative or endless radius.
    const DepthOfFieldSettings lens{.focusDistance = 0.01f, .aperture = 5.0f};
    const float cap = lens.maxBlurRadius * Height;
    for (float d : {0.5f, 3.0f, 100.0f})
        EXPECT_FLOAT_EQ(DepthOfField::BlurRadius(lens, d, Height), cap) << d;
}

struct DepthOfFieldFrame : ::testing::Test {
    World world;
    NullRenderer renderer;
    DepthOfFieldFrame() { world.CreateObject("Camera").AddComponent<Camera>(); }
    // Renders a fresh frame on each call, collected anew from the world, so changes made since the
    // last call count. The recorder and globals afterwards describe that frame.
    bool Ran() {
        renderer.Render(CollectFrame(world), {540, 960});
        return !renderer.Recorder().CommandsOf("DepthOfField").empty();
    }
};

TEST_F(DepthOfFieldFrame, RunsWhileAnActiveVolumeHoldsAnActiveEffect) {
    EXPECT_FALSE(Ran()) << "no volume";
    SceneObject& holder = world.CreateObject("Volume");
    DepthOfField& dof = holder.AddComponent<Volume>().profile->Add<DepthOfField>();
    EXPECT_TRUE(Ran());
    const std::vector<RenderCommand> cmds = renderer.Recorder().CommandsOf("DepthOfField");
    // The effect is drawn into a target of its own and has to be copied back last, or the camera
    // would keep its sharp picture.
    EXPECT_EQ(cmds.back().Describe(), "Blit _DepthOfFieldResult -> _CameraColorTexture");
    EXPECT_EQ(renderer.Globals().Find("_CameraDepthTexture")->textureSize, glm::ivec2(540, 960));
    dof.active = false;
    EXPECT_FALSE(Ran());
    // Switched on again first, so that only the hidden object can explain the missing pass below.
    dof.active = true;
    holder.SetActive(false);
    EXPECT_FALSE(Ran()) << "the volume's object is hidden";
}

TEST_F(DepthOfFieldFrame, CamerasDrawingIntoATextureStaySharp) {
    world.Find("Camera")->GetComponent<Camera>()->targetTexture =
        Texture::CreateRenderTarget({64, 64});
    // Without this volume the pass would be absent anyway and the test would prove nothing.
    world.CreateObject("Volume").AddComponent<Volume>().profile->Add<DepthOfField>();
    EXPECT_FALSE(Ran());
}

} // namespace
} // namespace pombel
