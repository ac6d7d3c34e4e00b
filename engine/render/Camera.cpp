/*
 * Turns a camera component into a per-frame CameraView and converts between world positions and
 * screen pixels through that view's matrices. Both conversions take a fresh snapshot, so they
 * follow the object's transform as it is at the call and use the same clamped planes and z flip as
 * the view itself. They share one pixel convention, with the origin at the bottom-left.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace pombel {

Camera* Camera::Main(const World& world) {
    Camera* lowest = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->Object().CompareTag(MainCameraTag)) return c;
        // Strictly less, so among equal depths the camera found first wins.
        if (!lowest || c->depth < lowest->depth) lowest = c;
    }
    return lowest;
}

CameraView Camera::View() const {
    CameraView view;
    view.name = Object().Name();
    view.position = GetTransform().Position();
    view.rotation = GetTransform().Rotation();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClip;
    view.farClip = farClip;
    view.clearFlags = clearFlags;
    view.backgroundColor = backgroundColor;
    view.depth = depth;
    if (targetTexture && !targetTexture->IsRenderTarget()) {
        // Drawn to the screen instead; said once, not every frame.
        if (!warnedTarget)
            Log::Error("Camera {}: its target texture is not a render target", Object().Name());
        warnedTarget = true;
    } else {
        view.target = targetTexture;
    }
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const {
    const CameraView view = View();
    const float aspect =
        static_cast<float>(screenSize.x) / static_cast<float>(std::max(screenSize.y, 1));
    const glm::vec4 viewPoint = view.View() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = view.Projection(aspect) * viewPoint;
    // A point in the plane through the camera has w = 0; the tiny divisor gives huge coordinates
    // instead of a division by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // On an 800 pixel wide screen, ndc.x = 0.5 gives (0.25 + 0.5) * 800 = 600.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screenSize.x),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screenSize.y), -viewPoint.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::ivec2 screenSize) const {
    const CameraView view = View();
    const float aspect =
        static_cast<float>(screenSize.x) / static_cast<float>(std::max(screenSize.y, 1));
    const glm::mat4 inverse = glm::inverse(view.Projection(aspect) * view.View());
    const glm::vec2 ndc(screen.x / static_cast<float>(screenSize.x) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(screenSize.y) * 2.0f - 1.0f);
    // The pixel is unprojected at both ends of GL's depth range, so the ray starts on the near
    // plane and not at the camera's position.
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

} // namespace pombel
