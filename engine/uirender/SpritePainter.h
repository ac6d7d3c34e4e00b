#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Texture;

struct SpriteStyle {
    glm::vec4 fill{1.0f}; // white fills take the widget's color as they are
    glm::vec4 outline{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // pixels inside the shape's edge; 0: no outline
};

// Draws the interface's pictures from signed distances (negative inside, in
// pixels), so every edge is smooth at any size without art files. Pictures
// are RGBA8 with straight alpha, first row at the top (v = 0), as the draw
// list samples them; pixels just outside an edge keep the edge's color so
// bilinear filtering shows no dark fringe.
class SpritePainter {
public:
    // `distance` gets pixel centres, x right and y up from the bottom-left.
    // Large pictures call it from several threads at once, so it may only
    // read what it holds.
    static std::shared_ptr<Texture> Paint(glm::ivec2 size,
                                          const std::function<float(glm::vec2)>& distance,
                                          const SpriteStyle& style = {});
    // A picture whose every pixel's straight-alpha color `color` gives (pixel
    // centres as for Paint; called from several threads for large pictures).
    static std::shared_ptr<Texture> PaintColors(glm::ivec2 size,
                                                const std::function<glm::vec4(glm::vec2)>& color);

    static std::shared_ptr<Texture> Circle(int diameter, const SpriteStyle& style = {});
    static std::shared_ptr<Texture> RoundedRect(glm::ivec2 size, float radius,
                                                const SpriteStyle& style = {});
    // Points up; `innerRatio` is the inner corners' radius over the tips'.
    static std::shared_ptr<Texture> Star(int size, int points, float innerRatio,
                                         const SpriteStyle& style = {});
    // A hand pointing up with its index finger (the "tap here" hint), white
    // with a dark outline.
    static std::shared_ptr<Texture> PointerHand(int size);

    // Distance helpers, in the same pixels.
    static float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius);
    static float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize,
                                    float radius);
    static float CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
    // To a closed polygon (even-odd inside test).
    static float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& corners);
};

} // namespace pombel
