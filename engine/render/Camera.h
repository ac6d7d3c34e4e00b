#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace pombel {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A perspective camera looking along its object's +z. Cameras draw in
// ascending depth, so a close-up camera with a higher depth that clears
// (sky or color) takes over the picture while it is enabled. A camera with
// a target texture (Texture::CreateRenderTarget) draws into it instead, at
// its size and aspect, before the screen's cameras, so the picture is ready
// for the materials and images that show it in the same frame.
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    std::shared_ptr<Texture> targetTexture;

    // The enabled camera on an object tagged "MainCamera", else the enabled
    // camera with the lowest depth; null when there is none.
    static Camera* Main(const World& world);

    CameraView View() const;
    // Pixels from the bottom-left and, in z, the distance in front of the
    // camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const;
    // The ray from the camera through a pixel (bottom-left origin).
    Ray ScreenPointToRay(glm::vec2 screen, glm::ivec2 screenSize) const;

private:
    mutable bool warnedTarget = false;
};

} // namespace pombel
