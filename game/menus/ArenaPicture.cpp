/*
 * Paints an arena's picture from a few colours and sizes: sky, sun, hills and ground are blended
 * back to front, then cut to a rounded card. Offer registers the painter under a name with a key
 * made from the definition.
 */
#include "game/menus/ArenaPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/resources/BakeKey.h"
#include "engine/uirender/SpriteBake.h"
#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {

namespace {

// Hills as circles well below the picture, in fractions of its width and
// height: centre x, centre y, radius.
struct Hill {
    float x, y, radius;
};
// A crest lies at centre y plus radius, so the three reach 0.57, 0.52 and 0.5 of the height.
constexpr Hill Hills[] = {{0.18f, -0.55f, 1.12f}, {0.62f, -0.9f, 1.42f}, {1.02f, -0.6f, 1.1f}};
constexpr glm::vec2 SunAt{0.8f, 0.78f};
constexpr float SunRadius = 0.13f; // of the height
constexpr float HillShade = 0.9f;
// The key doesn't cover the constants above or the drawing code, so a change to them needs a new
// number here.
constexpr uint32_t PictureInputsVersion = 1;

// Everything the picture reads from its definition; the drawing is code.
uint64_t Inputs(const ArenaPictureDef& def) {
    BakeKey key(PictureInputsVersion);
    key.AddNumber(def.size.x).AddNumber(def.size.y).AddNumber(def.cornerRadius);
    for (const glm::vec4& color : {def.skyTop, def.skyHorizon, def.hills, def.ground, def.sun})
        SpriteBake::AddColor(key, color);
    return key.AddNumber(def.horizon).Value();
}

// Turns a signed distance in pixels into a soft edge one pixel wide: -0.5 gives 1, 0 gives 0.5,
// 0.5 gives 0.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

} // namespace

glm::vec4 ArenaPicture::ColorAt(const ArenaPictureDef& def, glm::vec2 p) {
    const glm::vec2 size(def.size);
    const float horizonY = size.y * def.horizon;
    // Needs a horizon below 1, or the divisor is zero. With height 200 and horizon 0.5, y 150
    // gives 0.5.
    const float skyT = std::clamp((p.y - horizonY) / (size.y - horizonY), 0.0f, 1.0f);
    glm::vec4 color = glm::mix(def.skyHorizon, def.skyTop, skyT);
    const float sun = SpritePainter::CircleDistance(p, SunAt * size, SunRadius * size.y);
    color = glm::mix(color, def.sun, Coverage(sun));
    for (size_t i = 0; i < std::size(Hills); ++i) {
        const Hill& hill = Hills[i];
        const float d = SpritePainter::CircleDistance(p, {hill.x * size.x, hill.y * size.y},
                                                      hill.radius * size.y);
        // Nearer hills a little darker, so they read as separate.
        const glm::vec4 shade = def.hills * glm::vec4(glm::vec3(std::pow(HillShade, i)), 1.0f);
        color = glm::mix(color, shade, Coverage(d));
    }
    color = glm::mix(color, def.ground, Coverage(p.y - horizonY * 0.55f));
    const glm::vec2 half = size * 0.5f;
    // The half-pixel inset lets the edge fade to nothing exactly at the picture's border.
    const float card =
        SpritePainter::RoundedBoxDistance(p, half, half - glm::vec2(0.5f), def.cornerRadius);
    color.a *= Coverage(card);
    return color;
}

void ArenaPicture::Offer(const std::string& name, const ArenaPictureDef& def) {
    // The painter holds its own copy of the definition, so it doesn't depend on the caller's
    // object.
    SpriteRegistry::AddPainted(name, Inputs(def), [def] {
        return SpritePainter::PaintColors(glm::max(def.size, glm::ivec2(1)),
                                          [&def](glm::vec2 p) { return ColorAt(def, p); });
    });
}

} // namespace pombel
