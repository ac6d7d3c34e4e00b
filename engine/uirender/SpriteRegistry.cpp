/*
 * Keeps one process-wide map from a name to either a finished texture or a painter that can make
 * it. Find runs the painter of one entry and Prepare those of many; both then store the result and
 * clear the painter, so an entry is painted once. Register replaces whatever a name held, while
 * AddPainted and RoundedRect go through Offer, which leaves an existing entry alone. The map has
 * no lock: it is changed on the calling thread, and Prepare's workers only read it.
 */
#include "engine/uirender/SpriteRegistry.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include <glm/common.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/render/Texture.h"
#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeKey.h"
#include "engine/uirender/SpriteBake.h"
#include "engine/uirender/SpritePainter.h"

namespace pombel {

namespace {

// A share of the picture's side: 0.25 of 128 gives a corner radius of 32 pixels.
constexpr float BuiltinCornerOfSize = 0.25f;
constexpr float BuiltinStarInnerRatio = 0.48f;
constexpr int BuiltinStarPoints = 5;
// Pictures are small: a few threads make a screen's worth at once.
constexpr unsigned MaxPrepareThreads = 8;
// Seeds the keys built here, for the built-in pictures and for RoundedRect, so changing it changes
// those keys.
constexpr uint32_t PaintInputsVersion = 1;

// A picture, or how to paint it: painting waits for the first Find, so a
// run that never draws (headless) never paints.
struct Sprite {
    // Null until painted or registered.
    std::shared_ptr<Texture> picture;
    // Emptied after it has run, which releases what it captured and keeps it from running again.
    std::function<std::shared_ptr<Texture>()> paint;
    // Without a value, Prepare paints the entry on its own thread.
    std::optional<uint64_t> inputs; // set when the picture may be kept baked
};

using SpriteMap = std::map<std::string, Sprite, std::less<>>;

// The built-ins go in when the static is first initialized, so whichever call comes first already
// finds them.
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
        // Their shapes are code (the program's build keys them); the size is all they read.
        for (auto& [name, sprite] : builtins)
            sprite.inputs = BakeKey(PaintInputsVersion).AddNumber(size).Value();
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
    // Assigning a whole Sprite also drops a waiting painter and its key, so nothing paints over
    // the registered picture later. Textures that Find handed out before live on through their own
    // shared pointers.
    Sprites()[std::move(name)] = Sprite{std::move(picture), {}, std::nullopt};
    return true;
}

namespace {

bool Offer(std::string name, std::optional<uint64_t> inputs,
           std::function<std::shared_ptr<Texture>()> paint) {
    if (name.empty() || !paint) {
        Log::Error("Sprites: refused a painted sprite without {}",
                   name.empty() ? "a name" : "a painter");
        return false;
    }
    SpriteMap& sprites = Sprites();
    // The first offer wins. A repeat is normal when a scene builds again, so it returns false
    // without a log.
    if (sprites.find(name) != sprites.end()) return false;
    Sprite& sprite = sprites[std::move(name)];
    sprite.paint = std::move(paint);
    sprite.inputs = inputs;
    return true;
}

} // namespace

bool SpriteRegistry::AddPainted(std::string name, std::function<std::shared_ptr<Texture>()> paint) {
    return Offer(std::move(name), std::nullopt, std::move(paint));
}

bool SpriteRegistry::AddPainted(std::string name, uint64_t inputs,
                                std::function<std::shared_ptr<Texture>()> paint) {
    return Offer(std::move(name), inputs, std::move(paint));
}

void SpriteRegistry::Prepare(std::span<const std::string_view> names, const BakeCache& bakes) {
    SpriteMap& sprites = Sprites();
    std::vector<SpriteMap::iterator> pending;
    for (std::string_view name : names) {
        const auto it = sprites.find(name);
        if (it == sprites.end() || it->second.picture || !it->second.paint) continue;
        // Many commands may name the same sprite; keeping each entry once stops two workers from
        // painting it twice.
        if (std::find(pending.begin(), pending.end(), it) == pending.end()) pending.push_back(it);
    }
    if (pending.empty()) return;
    // Keyed painters read only what they hold, so they run on workers, which
    // only read the entries; the map is changed on this thread after. A
    // painter offered without inputs made no such promise: it paints here.
    std::vector<SpriteMap::iterator> keyed;
    for (SpriteMap::iterator it : pending) {
        if (it->second.inputs) {
            keyed.push_back(it);
        } else {
            it->second.picture = it->second.paint();
            it->second.paint = {};
        }
    }
    // One slot per job, sized before the workers start, so each worker writes only its own
    // element.
    std::vector<std::shared_ptr<Texture>> made(keyed.size());
    ParallelFor(keyed.size(), MaxPrepareThreads, [&](size_t i) {
        const auto& [name, sprite] = *keyed[i];
        made[i] = SpriteBake::ReadOrPaint(bakes, name, sprite.inputs, sprite.paint);
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
        keyed[i]->second.picture = std::move(made[i]);
        keyed[i]->second.paint = {};
    }
}

std::shared_ptr<Texture> SpriteRegistry::Find(std::string_view name) {
    SpriteMap& sprites = Sprites();
    const auto it = sprites.find(name);
    if (it == sprites.end()) return nullptr;
    Sprite& sprite = it->second;
    if (!sprite.picture && sprite.paint) {
        sprite.picture = sprite.paint();
        // Cleared even when the painter returned null: it is not tried again, and Find keeps
        // returning null until a picture is registered under that name.
        sprite.paint = {};
    }
    return sprite.picture;
}

// Includes sprites not painted yet, in the map's sorted order, and paints none of them.
std::vector<std::string> SpriteRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, picture] : Sprites())
        names.push_back(name);
    return names;
}

// Clamps before building the name, so inputs that end up as the same shape share one entry: size
// (0, 40) with radius -3 becomes "rounded_rect/1x40/0".
std::string SpriteRegistry::RoundedRect(glm::ivec2 size, int radius) {
    size = glm::max(size, glm::ivec2(1));
    radius = std::max(radius, 0);
    std::string name = fmt::format("{}/{}x{}/{}", RoundedRectangle, size.x, size.y, radius);
    SpriteMap& sprites = Sprites();
    if (sprites.find(name) == sprites.end()) {
        const uint64_t inputs = BakeKey(PaintInputsVersion)
                                    .AddNumber(size.x)
                                    .AddNumber(size.y)
                                    .AddNumber(radius)
                                    .Value();
        // Captures the clamped values by copy, because the painter runs after this call has
        // returned and possibly on a worker.
        Offer(name, inputs, [size, radius] {
            return SpritePainter::RoundedRect(size, static_cast<float>(radius));
        });
    }
    return name;
}

} // namespace pombel
