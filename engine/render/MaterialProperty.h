#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Texture;

// A named shader input held by a material or set globally. A texture is an
// asset or, for render targets, a device texture handle.
struct MaterialProperty {
    enum class Kind { Float, Color, Vector, Texture };
    Kind kind = Kind::Float;
    glm::vec4 value{0.0f};
    std::shared_ptr<Texture> texture;
    uint64_t deviceTexture = 0;
    glm::ivec2 textureSize{0};
};

using PropertyMap = std::map<std::string, MaterialProperty, std::less<>>;

} // namespace pombel
