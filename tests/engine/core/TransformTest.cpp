/*
 * Checks transforms in a hierarchy: world poses composed through parents, the version number that
 * shows when a pose has changed, sibling order, and component lookups up and down the tree. Pose
 * tests compare against small values worked out by hand, within a tolerance. The two tests of the
 * pose formulas instead compare the engine's results with plain glm products over many inputs and
 * allow no rounding difference.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace pombel {
namespace {

// Stricter and looser than ==: it tells -0 from +0, but accepts two NaNs with the same bits. It
// suits only types without padding, whose bytes could differ at random.
template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The tolerance is absolute and applies to each axis, so it fits the small coordinates used here;
// a NaN on any axis fails.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Transform, ChildFollowsParentPose) {
    World world;
    Transform& parent = world.CreateObject("P").GetTransform();
    Transform& child = world.CreateObject("C", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 2});
    parent.SetPosition({1, 0, 0});
    parent.SetEulerAngles({0, 90, 0}); // forward turns to +x
    parent.SetLocalScale(glm::vec3(2.0f));
    // Scale, then turn, then move: (0,0,2) doubles to (0,0,4), the 90 degree turn takes it to
    // (4,0,0), and the parent's position makes it (5,0,0).
    ExpectNear(child.Position(), {5, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAsked) {
    World world;
    Transform& a = world.CreateObject("A").GetTransform();
    Transform& b = world.CreateObject("B").GetTransform();
    a.SetPosition({3, 0, 0});
    b.SetPosition({0, 1, 0});
    b.SetParent(&a);
    ExpectNear(b.Position(), {0, 1, 0});
    // The world position is kept, so the local one absorbs the parent's offset: (0,1,0) - (3,0,0).
    ExpectNear(b.LocalPosition(), {-3, 1, 0});
    // With false the local pose is kept instead, so the former local (-3,1,0) becomes the world
    // position.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-3, 1, 0});
    // A transform never goes under its own descendant.
    b.SetParent(&a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Transform, WritingTheHeldPoseChangesNothingButAnyOtherBitsDo) {
    World world;
    Transform& parent = world.CreateObject("P").GetTransform();
    Transform& child = world.CreateObject("C", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    const glm::quat turn = Transform::FromEuler({0, 30, 0});
    parent.SetLocalRotation(turn);
    ExpectNear(child.Position(), {1, 2, 3});
    // Taken after a read of the world pose, so that the setup writes above are not mistaken for
    // changes made by the writes below.
    const uint32_t settled = child.Version();

    parent.SetLocalPosition(parent.LocalPosition());
    parent.SetLocalRotation(turn); // stored normalized, compared normalized
    parent.SetLocalScale(parent.LocalScale());
    // The writes went to the parent but the child is checked: its version also has to reflect
    // changes further up.
    EXPECT_EQ(child.Version(), settled);

    // -0 equals +0 but is other bits: it is still a write.
    child.SetLocalPosition({-0.0f, 0.0f, 0.0f});
    EXPECT_NE(child.Version(), settled);
    // A real change to the parent must still reach the child after the writes that were skipped.
    parent.SetLocalPosition({4, 2, 3});
    ExpectNear(child.Position(), {4, 2, 3});
}

TEST(Transform, ReparentingUnderTheSamePoseStillMovesTheWorldMatrix) {
    World world;
    Transform& a = world.CreateObject("A").GetTransform();
    Transform& b = world.CreateObject("B").GetTransform();
    Transform& child = world.CreateObject("C", &a).GetTransform();
    b.SetPosition({5, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0});
    const uint32_t before = child.Version();
    // Kept world pose or not, the move must be seen by the cached matrix.
    child.SetParent(&b, false);
    EXPECT_NE(child.Version(), before);
    ExpectNear(child.Position(), {5, 0, 0});
    // Parent a sits at the origin, so keeping the world position turns the local one into (5,0,0).
    child.SetParent(&a, true);
    ExpectNear(child.Position(), {5, 0, 0});
    child.SetLocalPosition({0, 0, 0});
    child.SetParent(nullptr, true); // the local pose stays (0,0,0); the world one moves
    ExpectNear(child.Position(), {0, 0, 0});
}

// FromEuler skips work for zero angles and single-axis turns; whatever it
// skips, the bits are those of the full product of the three axis turns.
TEST(Transform, EulerTurnsKeepTheFullFormulasBits) {
    // Quaternion products apply from right to left: z first, then x, then y.
    const auto reference = [](const glm::vec3& degrees) {
        const glm::vec3 r = glm::radians(degrees);
        return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Values where a shortcut is likeliest to part from the full product: subnormals, whole turns,
    // huge angles, infinities and NaN.
    std::vector<float> angles = {1e-45f,
                                 -1e-45f,
                                 1e-38f,
                                 1e-7f,
                                 0.5f,
                                 -35,
                                 90,
                                 180,
                                 -180,
                                 270,
                                 360,
                                 720,
                                 1e30f,
                                 -1e30f,
                                 inf,
                                 -inf,
                                 std::numeric_limits<float>::quiet_NaN()};
    // A fixed seed gives the same angles on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
    for (int i = 0; i < 2000; ++i)
        angles.push_back(anyAngle(random));
    const float zeros[] = {0.0f, -0.0f};
    std::vector<glm::vec3> cases = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {33, -61, 90}, {-20, 0, 7}};
    for (const float angle : angles) {
        // Both signs of zero are tried because the sign can survive into the product, where it
        // changes the bits but not the value.
        for (const float zero : zeros) {
            cases.push_back({angle, zero, 0.0f});
            cases.push_back({0.0f, angle, zero});
            cases.push_back({zero, 0.0f, angle});
        }
    }
    for (const glm::vec3& degrees : cases) {
        const glm::quat fast = Transform::FromEuler(degrees);
        const glm::quat full = reference(degrees);
        // Comparing with == would reject matching NaN results and overlook a wrong sign of zero.
        // ASSERT stops at the first mismatch, since there are thousands of cases.
        ASSERT_TRUE(SameBits(fast, full)) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
}

TEST(Transform, AffineComposeMatchesTheGeneralMatrixProducts) {
    // Scales first, then rotates, then translates; a null parent means a root transform, whose
    // local matrix is its world matrix.
    const auto reference = [](const glm::mat4* parent, glm::vec3 p, glm::quat r, glm::vec3 s) {
        const glm::mat4 local =
            glm::translate(glm::mat4(1.0f), p) * glm::toMat4(r) * glm::scale(glm::mat4(1.0f), s);
        return parent ? *parent * local : local;
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.01f, 4.0f);
    const auto pose = [&](glm::vec3& p, glm::quat& r, glm::vec3& s) {
        p = {any(random), any(random), any(random)};
        r = glm::normalize(glm::quat(any(random), any(random), any(random), any(random)));
        // The negative y scale adds mirrored poses, and the lower bound of 0.01 keeps the scale
        // away from zero.
        s = {size(random), -size(random), size(random)};
    };
    for (int i = 0; i < 500; ++i) {
        glm::vec3 p, s, pp, ps;
        glm::quat r, pr;
        pose(p, r, s);
        pose(pp, pr, ps);
        const glm::mat4 parent = reference(nullptr, pp, pr, ps);
        // Equal entry by entry (a zero may differ in sign only).
        ASSERT_EQ(Transform::ComposeAffine(nullptr, p, r, s), reference(nullptr, p, r, s));
        // Matrix == has no tolerance, so ComposeAffine must round just as the general products do,
        // with and without a parent.
        ASSERT_EQ(Transform::ComposeAffine(&parent, p, r, s), reference(&parent, p, r, s));
    }
}

TEST(Transform, SiblingOrder) {
    World world;
    Transform& parent = world.CreateObject("P").GetTransform();
    Transform& x = world.CreateObject("X", &parent).GetTransform();
    Transform& y = world.CreateObject("Y", &parent).GetTransform();
    Transform& z = world.CreateObject("Z", &parent).GetTransform();
    z.SetAsFirstSibling();
    EXPECT_EQ(parent.Child(0).Object().Name(), "Z");
    // The order is now Z, X, Y.
    EXPECT_EQ(x.SiblingIndex(), 1);
    x.SetAsLastSibling();
    // Moving X to the end leaves Z, Y, X, so Y moves up from index 2 to 1.
    EXPECT_EQ(y.SiblingIndex(), 1);
    EXPECT_EQ(parent.Find("X"), &x);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world;
    Transform& t = world.CreateObject("T").GetTransform();
    t.SetPosition({1, 2, 3});
    for (const glm::vec3 target : {glm::vec3(1, 2, 10), glm::vec3(-4, 2, 3), glm::vec3(5, 7, -1)}) {
        t.LookAt(target);
        ExpectNear(t.Forward(), glm::normalize(target - t.Position()));
    }
    t.LookAt({1, 10, 3}); // straight up is still handled
    // The direction (0,8,0) is parallel to the y axis, where a cross product with an upright up
    // vector vanishes and gives no sideways axis.
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {300, 45, 0}, {0, 0, 180}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::FromEuler(e);
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // Rotations are compared, not angles, since different angle triples can describe the same
        // turn. q and -q are the same rotation too, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    // +90 about y turns forward to the right.
    ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, ComponentLookupsWalkTheHierarchy) {
    class Tagged : public Component {};
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& mid = world.CreateObject("Mid", &root.GetTransform());
    SceneObject& leaf = world.CreateObject("Leaf", &mid.GetTransform());
    auto& onRoot = root.AddComponent<Tagged>();
    auto& onLeaf = leaf.AddComponent<Tagged>();
    // The search upwards begins at the object itself, so leaf finds its own component before the
    // one on root.
    EXPECT_EQ(leaf.GetComponentInParent<Tagged>(), &onLeaf);
    EXPECT_EQ(mid.GetComponentInParent<Tagged>(), &onRoot);
    EXPECT_EQ(mid.GetComponentInChildren<Tagged>(), &onLeaf);
    leaf.SetActive(false);
    // Inactive objects are passed over unless true is given, just as in the counts below, where
    // root's own component is included: 1 without leaf, 2 with it.
    EXPECT_EQ(mid.GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Tagged>(true), &onLeaf);
    EXPECT_EQ(root.GetComponentsInChildren<Tagged>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true).size(), 2u);
}

} // namespace
} // namespace pombel
