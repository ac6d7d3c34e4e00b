#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Texture;

enum class CameraClearFlags { Sky, SolidColor, DepthOnly, Nothing };

// What the renderer needs of one camera for one frame.
struct CameraView {
    std::string name = "Camera";
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    // A render-target texture to draw into instead of the screen.
    std::shared_ptr<Texture> target = nullptr;

    // World to view: the camera looks along its +z with +x to the right; the
    // z flip turns the engine's axes into GL's (which look along -z).
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
};

} // namespace pombel
