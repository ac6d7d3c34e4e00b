/*
 * Paints a badge pixel by pixel from distances to simple shapes. The shapes are laid out in
 * fractions of the picture's side and scaled to pixels by N; Coverage turns each distance into an
 * opacity, and ColorAt mixes the layers from back to front. Offer registers a callback that does
 * this for the whole picture.
 */
#include "game/progression/AchievementPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {

namespace {

constexpr float N = static_cast<float>(AchievementPicture::Size);
constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Ribbon{0.86f, 0.22f, 0.26f, 1.0f};
constexpr float RimShade = 0.62f;
constexpr float FaceRadius = 0.33f;
constexpr float RimWidth = 0.05f;
// Both symbols are laid out around this centre and within the face: the flame's tip at 0.84 is
// 0.26 above it, inside the face radius of 0.33 - 0.05 = 0.28.
constexpr glm::vec2 MedalAt{0.5f, 0.58f};

glm::vec2 At(float x, float y) {
    return {x * N, y * N};
}

// Distances are in pixels and negative inside a shape, so an edge fades over one pixel: -0.5 gives
// 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Takes the corners by value because they are scaled in place.
float Polygon(glm::vec2 p, std::vector<glm::vec2> corners) {
    for (glm::vec2& corner : corners)
        corner *= N;
    return SpritePainter::PolygonDistance(p, corners);
}

float Sword(glm::vec2 p) {
    const float blade =
        Polygon(p, {{0.47f, 0.50f}, {0.53f, 0.50f}, {0.53f, 0.78f}, {0.5f, 0.83f}, {0.47f, 0.78f}});
    const float guard =
        SpritePainter::RoundedBoxDistance(p, At(0.5f, 0.48f), At(0.11f, 0.022f), 0.02f * N);
    const float grip =
        SpritePainter::RoundedBoxDistance(p, At(0.5f, 0.41f), At(0.02f, 0.06f), 0.01f * N);
    const float pommel = SpritePainter::CircleDistance(p, At(0.5f, 0.345f), 0.03f * N);
    // The smallest distance joins the parts into one shape.
    return std::min({blade, guard, grip, pommel});
}

float Flame(glm::vec2 p) {
    const float outer = Polygon(p, {{0.5f, 0.84f},
                                    {0.60f, 0.68f},
                                    {0.64f, 0.52f},
                                    {0.60f, 0.41f},
                                    {0.5f, 0.36f},
                                    {0.40f, 0.41f},
                                    {0.36f, 0.52f},
                                    {0.42f, 0.64f},
                                    {0.46f, 0.60f}});
    const float base = SpritePainter::CircleDistance(p, At(0.5f, 0.48f), 0.135f * N);
    const float hole = Polygon(p, {{0.5f, 0.60f},
                                   {0.55f, 0.50f},
                                   {0.53f, 0.43f},
                                   {0.5f, 0.41f},
                                   {0.47f, 0.43f},
                                   {0.45f, 0.50f}});
    // The min joins outline and base; the max with the negated distance cuts the hole out. Five
    // pixels inside the hole, -hole is 5, so the result is at least 5 and the face shows through.
    return std::max(std::min(outer, base), -hole);
}

} // namespace

glm::vec4 AchievementPicture::ColorAt(const AchievementPictureDef& def, glm::vec2 p) {
    // Starts transparent but already in the badge's color, so half-covered edge pixels do not
    // darken towards black.
    glm::vec4 color{def.color.r, def.color.g, def.color.b, 0.0f};
    const float tails = std::min(
        Polygon(p,
                {{0.30f, 0.04f}, {0.40f, 0.12f}, {0.50f, 0.04f}, {0.50f, 0.40f}, {0.30f, 0.40f}}),
        Polygon(p,
                {{0.50f, 0.04f}, {0.60f, 0.12f}, {0.70f, 0.04f}, {0.70f, 0.40f}, {0.50f, 0.40f}}));
    color = glm::mix(color, Ribbon, Coverage(tails));
    const float medal = SpritePainter::CircleDistance(p, MedalAt * N, FaceRadius * N);
    const glm::vec4 rim{def.color.r * RimShade, def.color.g * RimShade, def.color.b * RimShade,
                        1.0f};
    // Fills the whole disc with the rim color; the smaller face painted next leaves a ring of 0.05
    // * 256 = 12.8 pixels.
    color = glm::mix(color, rim, Coverage(medal));
    const float face = SpritePainter::CircleDistance(p, MedalAt * N, (FaceRadius - RimWidth) * N);
    color = glm::mix(color, glm::vec4(glm::vec3(def.color), 1.0f), Coverage(face));
    // Any symbol other than Sword is drawn as the flame, so a new one needs its own case here.
    const float symbol = def.symbol == AchievementSymbol::Sword ? Sword(p) : Flame(p);
    color = glm::mix(color, White, Coverage(symbol));
    return color;
}

void AchievementPicture::Offer(const Achievement& achievement) {
    // The callback holds a copy, so it does not depend on the achievement still being alive when
    // it runs.
    const AchievementPictureDef def = achievement.picture;
    SpriteRegistry::AddPainted(achievement.Image(), [def] {
        return SpritePainter::PaintColors({Size, Size},
                                          [&def](glm::vec2 p) { return ColorAt(def, p); });
    });
}

} // namespace pombel
