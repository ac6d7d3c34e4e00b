/*
 * Builds the view and projection matrices of a camera snapshot, clamping its settings so that odd
 * values still give a usable matrix.
 */
#include "engine/render/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace pombel {

namespace {
constexpr float MinFieldOfView = 1.0f;
constexpr float MaxFieldOfView = 179.0f;
constexpr float MinNear = 0.001f;
} // namespace

glm::mat4 CameraView::View() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 CameraView::Projection(float aspect) const {
    const float fov = std::clamp(fieldOfView, MinFieldOfView, MaxFieldOfView);
    const float nearPlane = std::max(nearClip, MinNear);
    // Keeping far at twice near or more stops the depth range collapsing: near 0.3 with far 0.1
    // gives 0.6.
    const float farPlane = std::max(farClip, nearPlane * 2.0f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

} // namespace pombel
