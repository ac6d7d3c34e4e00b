#include "engine/uirender/SpriteRegistry.h"

#include <algorithm>
#include <map>

#include <glm/common.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/uirender/SpritePainter.h"

namespace pombel {

namespace {

constexpr float BuiltinCornerOfSize = 0.25f;
constexpr float BuiltinStarInnerRatio = 0.48f;
constexpr int BuiltinStarPoints = 5;

using SpriteMap = std::map<std::string, std::shared_ptr<Texture>, std::less<>>;

SpriteMap& Sprites() {
    static SpriteMap sprites = [] {
        const int size = SpriteRegistry::BuiltinSize;
        SpriteMap builtins;
        builtins.emplace(SpriteRegistry::Circle, SpritePainter::Circle(size));
        builtins.emplace(SpriteRegistry::RoundedRectangle,
                         SpritePainter::RoundedRect({size, size}, static_cast<float>(size) *
                                                                      BuiltinCornerOfSize));
        builtins.emplace(SpriteRegistry::Star,
                         SpritePainter::Star(size, BuiltinStarPoints, BuiltinStarInnerRatio));
        builtins.emplace(SpriteRegistry::PointerHand, SpritePainter::PointerHand(size));
        return builtins;
    }();
    return sprites;
}

} // namespace

bool SpriteRegistry::Register(std::string name, std::shared_ptr<Texture> picture) {
    if (name.empty() || !picture) {
        Log::Error("Sprites: refused a sprite without {}", name.empty() ? "a name" : "a picture");
        return false;
    }
    Sprites()[std::move(name)] = std::move(picture);
    return true;
}

std::shared_ptr<Texture> SpriteRegistry::Find(std::string_view name) {
    const SpriteMap& sprites = Sprites();
    const auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, picture] : Sprites())
        names.push_back(name);
    return names;
}

std::string SpriteRegistry::RoundedRect(glm::ivec2 size, int radius) {
    size = glm::max(size, glm::ivec2(1));
    radius = std::max(radius, 0);
    std::string name = fmt::format("{}/{}x{}/{}", RoundedRectangle, size.x, size.y, radius);
    SpriteMap& sprites = Sprites();
    if (sprites.find(name) == sprites.end())
        sprites.emplace(name, SpritePainter::RoundedRect(size, static_cast<float>(radius)));
    return name;
}

} // namespace pombel
