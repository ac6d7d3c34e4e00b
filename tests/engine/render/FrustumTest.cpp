/*
 * Checks which spheres and bounding boxes a frustum keeps. Both tests build the frustum from a
 * camera's projection times its view, in that order, so its planes lie in world space. The sphere
 * cases run through one parameterised test; the box test places a unit box by a model matrix and
 * then enlarges it.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"

namespace pombel {
namespace {

struct SphereCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool inside;
};

// The camera at the origin looking along +z, 90 degrees high, square, 1 to 100.
const SphereCase SphereCases[] = {
    {"AheadInTheMiddle", {0, 0, 10}, 0.5f, true},
    {"BehindTheCamera", {0, 0, -5}, 0.5f, false},
    {"BehindButReachingPastTheNearPlane", {0, 0, -1}, 2.5f, true},
    {"PastTheFarPlane", {0, 0, 120}, 5.0f, false},
    {"OffToTheLeft", {-20, 0, 10}, 1.0f, false},
    {"StraddlingTheLeftEdge", {-10.5f, 0, 10}, 1.0f, true},
    {"AboveTheTop", {0, 20, 10}, 1.0f, false},
    {"JustBelowTheBottom", {0, -11.2f, 10}, 1.0f, true},
};

void PrintTo(const SphereCase& c, std::ostream* out) {
    *out << c.name;
}

class FrustumSpheres : public ::testing::TestWithParam<SphereCase> {};

INSTANTIATE_TEST_SUITE_P(Spheres, FrustumSpheres, ::testing::ValuesIn(SphereCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With 90 degrees and aspect 1 the side planes lie at |x| = z. The sphere at x -10.5, z 10 has its
// centre 0.5 / sqrt(2) = 0.35 outside the left plane, less than its radius of 1, so it is kept.
TEST_P(FrustumSpheres, KeepsWhatTouchesTheViewVolume) {
    const CameraView camera{.fieldOfView = 90.0f, .nearClip = 1.0f, .farClip = 100.0f};
    const Frustum frustum(camera.Projection(1.0f) * camera.View());
    EXPECT_EQ(frustum.IntersectsSphere(GetParam().centre, GetParam().radius), GetParam().inside);
}

TEST(Frustum, BoundsAreTakenUnderTheModelsScale) {
    const CameraView camera{.fieldOfView = 90.0f, .nearClip = 1.0f, .farClip = 100.0f};
    const Frustum frustum(camera.Projection(1.0f) * camera.View());
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const glm::mat4 away = glm::translate(glm::mat4(1.0f), {-14.0f, 0.0f, 10.0f});
    EXPECT_FALSE(frustum.IntersectsBounds(unit, away));
    // Scaling on the right happens before the move, so the centre stays at x -14. The box now
    // spans x -18 to -10 and z 6 to 14, and reaches inside the left plane, which is at x -14 when
    // z is 14. Unscaled, its nearest side is at -13.5, while the plane only gets to -10.5.
    EXPECT_TRUE(frustum.IntersectsBounds(unit, glm::scale(away, glm::vec3(8.0f))));
}

} // namespace
} // namespace pombel
