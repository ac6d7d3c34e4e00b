/*
 * Checks where UI rectangles end up on screen and in which order their quads are drawn. Tests
 * build a small widget tree in a UiWorld, then either read a rectangle's geometry straight back or
 * step one frame and inspect the draw list the UI system produced. Expected places are mostly
 * written in canvas units from the centre and turned into pixels by UiWorld::Pixel. The
 * parameterised suites cover canvas scaling and anchor arithmetic; the single tests cover
 * resizing, transforms, draw order, group alpha and world-space canvases.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

using test::UiWorld;

// Both axes must agree to within 0.001. A failure is reported at this line rather than at the
// caller's, so the what text is what tells the checks of one test apart.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-3f)))
        << what << ": " << actual.x << "," << actual.y << " vs " << expected.x << "," << expected.y;
}

struct ScaleCase {
    const char* name;
    glm::vec2 window;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    // The expected number of window pixels per canvas unit.
    float scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScaleCase& scale, std::ostream* out) {
    *out << scale.name;
}

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

// A 100 x 100 badge pinned 20 units in from the top-right corner lands there
// at every window size, scaled by the canvas.
TEST_P(CanvasScaling, CornerWidgetFollowsTheWindow) {
    const ScaleCase& c = GetParam();
    UiWorld w;
    CanvasDef def;
    def.screenMatch = c.match;
    def.matchWidthOrHeight = c.matchWidthOrHeight;
    w.canvas.SetDef(def);
    w.ui.SetScreenSize(c.window);
    RectTransformDef badge;
    // With both anchors and the pivot at (1, 1), the anchored position is the offset from the
    // canvas's top-right corner to the badge's own, so negative values move it inwards.
    badge.anchorMin = badge.anchorMax = badge.pivot = glm::vec2(1.0f);
    badge.anchoredPosition = {-20.0f, -20.0f};
    badge.sizeDelta = {100.0f, 100.0f};
    RectTransform& rect = RectTransform::Create(w.world, "Badge", w.root, badge);

    EXPECT_NEAR(w.canvas.ScaleFactor(), c.scale, 1e-4f);
    // Canvas units times scale give the window again. For LandscapeExpand, 1920 x 1080 divided by
    // 0.5625 is about 3413 x 1920 units.
    ExpectNear(w.canvas.Size(), c.window / c.scale, "canvas size");
    const UiRect screen = rect.ScreenRect();
    // For HalfSize the 20 unit margin becomes 10 pixels, so the corner is at (530, 950) and the
    // badge measures 50 x 50 pixels.
    ExpectNear(screen.Max(), c.window - glm::vec2(20.0f * c.scale), "top-right");
    ExpectNear(screen.size, glm::vec2(100.0f * c.scale), "size");
}

// The scales follow from the two ratios window width / 1080 and window height / 1920. Expand takes
// the smaller and Shrink the larger: 1920 x 1080 gives 1.7778 and 0.5625. MatchWidthOrHeight
// blends them geometrically, 0 being width and 1 height: the tall phone's ratios are 1 and 1.25,
// and halfway gives sqrt(1.25) = 1.118034, not the average 1.125. The case names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, CanvasScaling,
    ::testing::Values(
        ScaleCase{"Reference", {1080, 1920}, ScreenMatchMode::Expand, 0.0f, 1.0f},
        ScaleCase{"HalfSize", {540, 960}, ScreenMatchMode::Expand, 0.0f, 0.5f},
        // A tall phone matches the width: the canvas gets taller than 1920.
        ScaleCase{"TallPhone", {1080, 2400}, ScreenMatchMode::Expand, 0.0f, 1.0f},
        // A landscape window matches the height: the reference area still fits.
        ScaleCase{"LandscapeExpand", {1920, 1080}, ScreenMatchMode::Expand, 0.0f, 0.5625f},
        ScaleCase{"LandscapeShrink", {1920, 1080}, ScreenMatchMode::Shrink, 0.0f, 16.0f / 9.0f},
        ScaleCase{"LandscapeMatchWidth",
                  {1920, 1080},
                  ScreenMatchMode::MatchWidthOrHeight,
                  0.0f,
                  16.0f / 9.0f},
        ScaleCase{"LandscapeMatchHeight",
                  {1920, 1080},
                  ScreenMatchMode::MatchWidthOrHeight,
                  1.0f,
                  0.5625f},
        ScaleCase{"TallPhoneMatchHalfway",
                  {1080, 2400},
                  ScreenMatchMode::MatchWidthOrHeight,
                  0.5f,
                  1.118034f}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnchorCase {
    const char* name;
    RectTransformDef def;
    glm::vec2 min; // in canvas units, inside a 400 x 200 parent centred at the origin
    glm::vec2 max;
};

void PrintTo(const AnchorCase& anchor, std::ostream* out) {
    *out << anchor.name;
}

class AnchorMath : public ::testing::TestWithParam<AnchorCase> {};

// The parent is centred on the canvas, so its edges lie at x = -200 and 200 and y = -100 and 100.
// The expected corners in the table are measured from that same centre.
TEST_P(AnchorMath, RectangleInParent) {
    const AnchorCase& c = GetParam();
    UiWorld w;
    RectTransform& parent = w.Box("Parent", {0, 0}, {400, 200});
    RectTransform& child = RectTransform::Create(w.world, "Child", parent, c.def);
    const UiRect screen = child.ScreenRect();
    ExpectNear(screen.min, UiWorld::Pixel(c.min), c.name);
    ExpectNear(screen.Max(), UiWorld::Pixel(c.max), c.name);
}

// Fills RectTransformDef by position. Every argument is a vec2, so a change in the order of the
// struct's fields would still compile but mix up the values.
RectTransformDef Def(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 size) {
    return {anchorMin, anchorMax, pivot, position, size};
}

// On each axis the size is the anchor span plus the size delta, and the pivot sits at the anchor
// point plus the position. StretchedInset spans the whole 400 x 200 parent, so a delta of (-20,
// -40) leaves 380 x 160. BottomLeft starts from the corner (-200, -100) and moves by (10, 5) to
// (-190, -95). PivotTopLeft hangs down from the centre, so its y runs from -20 to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorMath,
    ::testing::Values(
        AnchorCase{"Centred",
                   Def({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 20}),
                   {-25, -10},
                   {25, 10}},
        AnchorCase{
            "BottomLeft", Def({0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}), {-190, -95}, {-140, -75}},
        AnchorCase{
            "TopRight", Def({1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}), {140, 75}, {190, 95}},
        AnchorCase{"StretchedInset",
                   Def({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}),
                   {-190, -80},
                   {190, 80}},
        AnchorCase{"RowAcrossTheMiddle",
                   Def({0, .5f}, {1, .5f}, {.5f, 0}, {0, 10}, {0, 30}),
                   {-200, 10},
                   {200, 40}},
        AnchorCase{"PivotTopLeft",
                   Def({.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {50, 20}),
                   {0, -20},
                   {50, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, OffsetsAndSizesAgainstStretchedAnchors) {
    UiWorld w;
    RectTransform& parent = w.Box("Parent", {0, 0}, {400, 200});
    RectTransform& child = RectTransform::Create(w.world, "Child", parent);
    // The first pair insets the lower-left edges and the second the upper-right ones: x runs from
    // -200 + 10 to 200 - 30, y from -100 + 20 to 100 - 40. OffsetMax is measured from the upper
    // anchor, so an inset reads back negative.
    child.Stretch({10, 20}, {30, 40});
    ExpectNear(child.OffsetMin(), {10, 20}, "offsetMin");
    ExpectNear(child.OffsetMax(), {-30, -40}, "offsetMax");
    ExpectNear(child.ScreenRect().min, UiWorld::Pixel({-190, -80}), "min");
    ExpectNear(child.ScreenRect().Max(), UiWorld::Pixel({170, 60}), "max");

    child.SetOffsetMax({0, 0}); // only the upper-right edge moves
    ExpectNear(child.ScreenRect().min, UiWorld::Pixel({-190, -80}), "min kept");
    ExpectNear(child.ScreenRect().Max(), UiWorld::Pixel({200, 100}), "max moved");

    // The anchors span 400, so a width of 100 is stored as a size delta of -300. That is why the
    // width becomes 600 - 300 = 300 once the parent grows, rather than staying at 100.
    child.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100.0f);
    EXPECT_FLOAT_EQ(child.Size().x, 100.0f);
    parent.SetSizeDelta({600, 200}); // the stretched child follows its parent
    EXPECT_FLOAT_EQ(child.Size().x, 300.0f);
}

// Anchors together on an axis (a fitted label) make the size that axis's
// whole size; anchors apart make it a share of the parent's, per axis.
TEST(RectTransform, SizesWithPointAndSpreadAnchorsPerAxis) {
    UiWorld w;
    RectTransform& parent = w.Box("Parent", {0, 0}, {400, 200});
    RectTransform& child = RectTransform::Create(w.world, "Child", parent);
    child.SetAnchors({0.0f, 0.5f}, {0.5f, 0.5f}); // half the parent's width, a point upright
    child.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150.0f);
    child.SetSizeWithCurrentAnchors(RectAxis::Vertical, 30.0f);
    EXPECT_FLOAT_EQ(child.Size().x, 150.0f);
    EXPECT_FLOAT_EQ(child.Size().y, 30.0f);
    // The horizontal anchors span half of 400, so 150 is stored as 150 - 200 = -50. The vertical
    // anchors meet in a point, so there the delta is the height itself.
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -50.0f);
    EXPECT_FLOAT_EQ(child.SizeDelta().y, 30.0f);

    parent.SetSizeDelta({600, 400}); // the spread axis follows, the point one keeps
    // Half of 600 is 300, and the stored -50 leaves 250.
    EXPECT_FLOAT_EQ(child.Size().x, 250.0f);
    EXPECT_FLOAT_EQ(child.Size().y, 30.0f);
}

TEST(RectTransform, ScaleAndZRotationComeFromTheTransform) {
    UiWorld w;
    RectTransform& parent = w.Box("Parent", {0, 0}, {400, 200});
    RectTransform& child = w.Box("Child", {10, 0}, {100, 50}, &parent);
    // The parent's scale applies to the child's offset as well as its size: 10 becomes 20, and 100
    // x 50 becomes 200 x 100.
    parent.SetLocalScale({2, 2, 1});
    ExpectNear(child.ScreenRect().Centre(), UiWorld::Pixel({20, 0}), "scaled position");
    ExpectNear(child.ScreenRect().size, {200, 100}, "scaled size");

    // The scale is put back first so that the following numbers show the rotation alone.
    parent.SetLocalScale({1, 1, 1});
    child.SetLocalRotationZ(90.0f);
    // ScreenRect is the upright box around the turned rectangle, so a quarter turn swaps width and
    // height.
    ExpectNear(child.ScreenRect().size, {50, 100}, "turned a quarter");
    // Counter-clockwise on screen: the lower-left corner swings to the lower right.
    const auto corners = child.TargetCorners();
    // From the child's centre the corner is at (-50, -25). A quarter turn takes (x, y) to (-y, x),
    // giving (25, -50), and the centre at (10, 0) moves it to (35, -50).
    ExpectNear(glm::vec2(corners[0]), UiWorld::Pixel({35, -50}), "lower-left corner");
}

TEST(RectTransform, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    UiWorld w;
    RectTransform& box = w.Box("Box", {0, 0}, {100, 100});
    // The move is read back through the RectTransform without a frame in between. In the other
    // direction the test steps a frame before it looks at the transform.
    box.GetTransform().SetLocalPosition({30, 40, 0}); // as a position shake does
    ExpectNear(box.AnchoredPosition(), {30, 40}, "taken over");
    ExpectNear(box.ScreenRect().Centre(), UiWorld::Pixel({30, 40}), "drawn there");

    box.SetAnchoredPosition({5, 6});
    test::StepFrames(w.world, 1);
    ExpectNear(glm::vec2(box.GetTransform().LocalPosition()), {5, 6}, "written back");
    // A new anchor keeps the anchored position, not the old place.
    box.SetAnchors({0, 0}, {0, 0});
    // The pivot is still the box's middle, so its centre is now 5 and 6 units from the window's
    // lower-left corner. At scale 1 these are pixels too.
    ExpectNear(box.ScreenRect().Centre(), glm::vec2(5, 6), "from the corner");
}

// Reads the red channel of each quad's first vertex: the draw order.
std::vector<float> DrawnReds(const UiDrawLayer& layer) {
    std::vector<float> reds;
    // A quad takes four consecutive vertices, so every fourth one starts the next quad.
    for (size_t i = 0; i < layer.vertices.size(); i += 4)
        reds.push_back(layer.vertices[i].color.r);
    return reds;
}

// The rect's object must already carry an Image, as the pointer is dereferenced directly. Each box
// gets its own red value, which then identifies its quad in the draw list.
Image& Tinted(RectTransform& rect, float red) {
    Image& image = *rect.Object().GetComponent<Image>();
    image.SetColor({red, 0, 0, 1});
    return image;
}

TEST(DrawOrder, DepthFirstInSiblingOrder) {
    UiWorld w;
    RectTransform& a = w.Box("A", {0, 0}, {10, 10});
    RectTransform& b = w.Box("B", {0, 0}, {10, 10});
    RectTransform& c = w.Box("C", {0, 0}, {10, 10});
    // Created last but a child of A, so it must be drawn right after A and before B. Creation
    // order alone would put it at the end.
    RectTransform& a1 = w.Box("A1", {0, 0}, {10, 10}, &a);
    Tinted(a, 0.1f);
    Tinted(b, 0.2f);
    Tinted(c, 0.3f);
    Tinted(a1, 0.15f);
    test::StepFrames(w.world, 1);
    EXPECT_EQ(DrawnReds(w.ui.DrawList().screen), (std::vector<float>{0.1f, 0.15f, 0.2f, 0.3f}));

    c.GetTransform().SetAsFirstSibling(); // drawn beneath its siblings
    test::StepFrames(w.world, 1);
    EXPECT_EQ(DrawnReds(w.ui.DrawList().screen), (std::vector<float>{0.3f, 0.1f, 0.15f, 0.2f}));

    // Deactivating A also removes its child A1, while disabling B's Image only takes away that one
    // quad. C is left.
    a.Object().SetActive(false);
    b.Object().GetComponent<Image>()->SetEnabled(false);
    test::StepFrames(w.world, 1);
    EXPECT_EQ(DrawnReds(w.ui.DrawList().screen), (std::vector<float>{0.3f}));
}

TEST(DrawOrder, CanvasesBySortOrder) {
    UiWorld w;
    Tinted(w.Box("OnTop", {0, 0}, {10, 10}), 0.5f);
    Canvas& under = w.world.CreateObject("Under").AddComponent<Canvas>();
    // This canvas is created second, so only its lower sort order can bring its box in front of
    // the other in the list, which means beneath it on screen.
    under.SetSortOrder(-1);
    RectTransform& underRoot = under.Object().AddComponent<RectTransform>();
    Tinted(w.Box("Beneath", {0, 0}, {10, 10}, &underRoot), 0.25f);
    test::StepFrames(w.world, 1);
    EXPECT_EQ(DrawnReds(w.ui.DrawList().screen), (std::vector<float>{0.25f, 0.5f}));
}

TEST(DrawOrder, QuadsArePixelsWithGroupAlpha) {
    UiWorld w;
    w.ui.SetScreenSize({540, 960});
    RectTransform& box = w.Box("Box", {100, 0}, {200, 100});
    box.Object().GetComponent<Image>()->SetColor({1, 1, 1, 0.5f});
    box.Object().AddComponent<WidgetGroup>(WidgetGroupDef{.alpha = 0.5f});
    w.root.Object().AddComponent<WidgetGroup>(WidgetGroupDef{.alpha = 0.5f});
    test::StepFrames(w.world, 1);
    const UiDrawLayer& screen = w.ui.DrawList().screen;
    // The root has a group but adds no quad of its own, so the box is the only thing drawn.
    ASSERT_EQ(screen.QuadCount(), 1u);
    ASSERT_EQ(screen.commands.size(), 1u);
    EXPECT_EQ(screen.commands[0].texture, UiTextureKind::White);
    EXPECT_EQ(screen.commands[0].shader, UiShaders::Default);
    // Half-size window: centre (270, 480), the box 100 x 50 pixels at +50.
    ExpectNear(glm::vec2(screen.vertices[0].position), {270, 455}, "lower-left");
    ExpectNear(glm::vec2(screen.vertices[2].position), {370, 505}, "upper-right");
    // uv v = 0 is the picture's top row.
    ExpectNear(screen.vertices[0].uv, {0, 1}, "lower-left uv");
    // A quad's vertex 0 is its lower-left corner and vertex 2 its upper-right one.
    ExpectNear(screen.vertices[2].uv, {1, 0}, "upper-right uv");
    // The image's own alpha is multiplied by the group on the box and by the group on the root:
    // 0.5 * 0.5 * 0.5.
    EXPECT_FLOAT_EQ(screen.vertices[0].color.a, 0.125f);
}

TEST(WorldCanvas, RectanglesLiveInTheObjectsSpace) {
    UiWorld w;
    SceneObject& label = w.world.CreateObject("Label");
    CanvasDef def;
    def.renderMode = CanvasRenderMode::WorldSpace;
    label.AddComponent<Canvas>(def);
    RectTransform& root =
        label.AddComponent<RectTransform>(RectTransformDef{.sizeDelta = {200, 100}});
    // At 0.01 world units per canvas unit, the 200 x 100 rectangle is 2 x 1 in the world. Centred
    // on (0, 2, 5), it runs from (-1, 1.5) to (1, 2.5) at z = 5.
    label.GetTransform().SetLocalScale(glm::vec3(0.01f));
    label.GetTransform().SetPosition({0, 2, 5});
    RectTransform& plate = RectTransform::Create(w.world, "Plate", root);
    plate.Stretch();
    plate.Object().AddComponent<Image>();
    test::StepFrames(w.world, 1);

    const UiDrawLayer& world = w.ui.DrawList().world;
    ASSERT_EQ(world.QuadCount(), 1u);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(world.vertices[0].position, glm::vec3(-1, 1.5f, 5), 1e-4f)));
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(world.vertices[2].position, glm::vec3(1, 2.5f, 5), 1e-4f)));
    // World-space quads go into a layer of their own, with positions in world units instead of
    // pixels.
    EXPECT_EQ(w.ui.DrawList().screen.QuadCount(), 0u);
}

} // namespace
} // namespace pombel
