#include "engine/uirender/SpriteRegistry.h"

#include <algorithm>
#include <functional>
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

// A picture, or how to paint it: painting waits for the first Find, so a
// run that never draws (headless) never paints.
struct Sprite {
    std::shared_ptr<Texture> picture;
    std::function<std::shared_ptr<Texture>()> paint;
};

using SpriteMap = std::map<std::string, Sprite, std::less<>>;

SpriteMap& Sprites() {
    static SpriteMap sprites = [] {
        constexpr int size = SpriteRegistry::BuiltinSize;
        SpriteMap builtins;
        builtins[std::string(SpriteRegistry::Circle)].paint = [] {
            return SpritePainter::Circle(size);
        };
        builtins[std::string(SpriteRegistry::RoundedRectangle)].paint = [] {
            return SpritePainter::RoundedRect({size, size},
                                              static_cast<float>(size) * BuiltinCornerOfSize);
        };
        builtins[std::string(SpriteRegistry::Star)].paint = [] {
            return SpritePainter::Star(size, BuiltinStarPoints, BuiltinStarInnerRatio);
        };
        builtins[std::string(SpriteRegistry::PointerHand)].paint = [] {
            return SpritePainter::PointerHand(size);
        };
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
    Sprites()[std::move(name)] = Sprite{std::move(picture), {}};
    return true;
}

bool SpriteRegistry::RegisterPainter(std::string name,
                                     std::function<std::shared_ptr<Texture>()> paint) {
    if (name.empty() || !paint) {
        Log::Error("Sprites: refused a sprite without {}", name.empty() ? "a name" : "a painter");
        return false;
    }
    Sprites()[std::move(name)] = Sprite{nullptr, std::move(paint)};
    return true;
}

std::shared_ptr<Texture> SpriteRegistry::Find(std::string_view name) {
    SpriteMap& sprites = Sprites();
    const auto it = sprites.find(name);
    if (it == sprites.end()) return nullptr;
    Sprite& sprite = it->second;
    if (!sprite.picture && sprite.paint) {
        sprite.picture = sprite.paint();
        sprite.paint = {};
    }
    return sprite.picture;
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
    if (sprites.find(name) == sprites.end()) {
        sprites[name].paint = [size, radius] {
            return SpritePainter::RoundedRect(size, static_cast<float>(radius));
        };
    }
    return name;
}

} // namespace pombel
