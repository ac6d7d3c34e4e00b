#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace pombel {

class Texture;

// Size and format of a render target. Temporary targets are always 8-bit
// RGBA with bilinear filtering and no depth; the camera target has depth.
struct TextureDescriptor {
    int width = 0;
    int height = 0;
    bool depth = false;
};

// Names a target inside a command list: the camera's color target, a
// temporary target by name, or a texture asset.
struct RenderTargetId {
    enum class Kind { None, CameraTarget, CameraDepth, Temporary, Texture };
    Kind kind = Kind::None;
    std::string name;
    std::shared_ptr<Texture> texture;

    static RenderTargetId CameraTarget() {
        return {Kind::CameraTarget, "_CameraColorTexture", nullptr};
    }
    // The camera target's depth, to be read (a global texture), never drawn into.
    static RenderTargetId CameraDepth() {
        return {Kind::CameraDepth, "_CameraDepthTexture", nullptr};
    }
    static RenderTargetId Temporary(std::string name) {
        return {Kind::Temporary, std::move(name), nullptr};
    }
    static RenderTargetId FromTexture(std::shared_ptr<Texture> texture) {
        return {Kind::Texture, "texture", std::move(texture)};
    }

    bool IsValid() const { return kind != Kind::None; }
    bool operator==(const RenderTargetId& other) const {
        return kind == other.kind && name == other.name && texture == other.texture;
    }
    std::string Describe() const { return kind == Kind::None ? "none" : name; }
};

} // namespace pombel
