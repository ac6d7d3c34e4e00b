#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

class BakeCache;
class Texture;

// The pictures interface images name (ImageDef::sprite), for the whole
// process, like shaders: RGBA8, first row at the top. Built in, drawn by
// SpritePainter in white so an image's color tints them: "circle",
// "rounded_rect" (a square with round corners, for stretching to nearly
// square widgets), "star", and "pointer_hand" (white with a dark outline).
// Main thread only (Prepare paints on workers of its own).
class SpriteRegistry {
public:
    static constexpr std::string_view Circle = "circle";
    static constexpr std::string_view RoundedRectangle = "rounded_rect";
    static constexpr std::string_view Star = "star";
    static constexpr std::string_view PointerHand = "pointer_hand";
    static constexpr int BuiltinSize = 128;

    // Adds or replaces a picture; an empty name or no picture is refused
    // with a logged error.
    static bool Register(std::string name, std::shared_ptr<Texture> picture);
    // Adds a picture painted at its first Find or Prepare, on the calling
    // thread and never kept baked, unless one of that name is there already
    // (so scenes can offer their icons every time they build). Returns
    // whether it was added.
    static bool AddPainted(std::string name, std::function<std::shared_ptr<Texture>()> paint);
    // The same, for a picture kept in the bake cache (SpriteBake): `inputs`
    // is a BakeKey of everything the painter reads besides its code (size,
    // colors, data). The painter may run on a worker thread, so it may only
    // read what it holds.
    static bool AddPainted(std::string name, uint64_t inputs,
                           std::function<std::shared_ptr<Texture>()> paint);
    // Makes the named pictures not made yet, all at once: the keyed ones read
    // from `bakes` when kept there, else painted on a few threads (and kept);
    // the others painted on this thread. Unknown names are left to Find. The draw bridge calls it
    // with a frame's pictures, so only what is shown is made, and a screen's first frame waits for
    // the slowest picture rather than their sum.
    static void Prepare(std::span<const std::string_view> names, const BakeCache& bakes);
    // Null when no picture has that name (no log: callers report their own).
    static std::shared_ptr<Texture> Find(std::string_view name);
    static std::vector<std::string> Names();

    // The name of a white rounded rectangle of exactly this size and corner
    // radius (in pixels of the picture). Pictures (these and the built-in
    // ones) are painted at their first Find, so a run that never draws never
    // paints. A panel
    // named this way keeps round corners however wide it is, since an image
    // stretches its whole picture over its rectangle.
    static std::string RoundedRect(glm::ivec2 size, int radius);
};

} // namespace pombel
