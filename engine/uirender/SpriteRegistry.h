#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

class Texture;

// The pictures interface images name (ImageDef::sprite), for the whole
// process, like shaders: RGBA8, first row at the top. Built in, drawn by
// SpritePainter in white so an image's color tints them: "circle",
// "rounded_rect" (a square with round corners, for stretching to nearly
// square widgets), "star", and "pointer_hand" (white with a dark outline).
// Main thread only.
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
    // Adds or replaces a picture painted by `paint` at its first Find, so a
    // run that never draws never pays for it.
    static bool RegisterPainter(std::string name, std::function<std::shared_ptr<Texture>()> paint);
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
