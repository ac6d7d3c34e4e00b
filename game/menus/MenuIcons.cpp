/*
 * Draws the menu's icons in code and offers them to the sprite registry by name. Each shape
 * function returns a signed distance in pixels, negative inside, put together from small helpers
 * that scale fractions of the icon by its size. Offer pairs such a shape with a style for
 * SpritePainter, while the coin computes its own colors pixel by pixel through CoinColor and
 * PaintColors. Each picture is offered with a key of its inputs and a closure that paints it
 * later. Frame does the same for markers of a requested size.
 */
#include "game/menus/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/Texture.h"
#include "engine/resources/BakeKey.h"
#include "engine/uirender/SpriteBake.h"
#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel::MenuIcons {

namespace {

using Distance = std::function<float(glm::vec2)>;

constexpr float N = static_cast<float>(Size);
constexpr glm::vec4 Gold{1.0f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 GoldRim{0.86f, 0.46f, 0.04f, 1.0f};
constexpr glm::vec4 CoinRim{0.90f, 0.52f, 0.06f, 1.0f};
constexpr glm::vec4 CoinEmboss{0.95f, 0.66f, 0.10f, 1.0f};
constexpr glm::vec4 CoinShine{1.0f, 0.97f, 0.75f, 1.0f};
// In pixels, like the distances: 0.09 of 128 is 11.52.
constexpr float GoldRimWidth = 0.09f * N;
constexpr int GearTeeth = 8;
// Only the size and style are inputs; the shapes are code, which the program's build keys.
constexpr uint32_t IconInputsVersion = 1;

// The shape is not part of the key, so icons of the same size and style, such as the gear and the
// bag, get equal values and differ only by name.
uint64_t IconInputs(const SpriteStyle& style) {
    BakeKey key(IconInputsVersion);
    key.AddNumber(Size);
    return SpriteBake::AddStyle(key, style).Value();
}

// Shapes in fractions of the icon, y up from the bottom.
glm::vec2 At(float x, float y) {
    return {x * N, y * N};
}

// The centre is already in pixels, as At returns it, but the radius is a fraction and is scaled
// here. A radius given in pixels would be scaled twice. Box, Capsule and RingBand follow the same
// rule.
float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return SpritePainter::CircleDistance(p, centre, radius * N);
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    return SpritePainter::RoundedBoxDistance(p, centre, half * N, radius * N);
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    return SpritePainter::CapsuleDistance(p, a, b, radius * N);
}

float RingBand(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth) {
    return std::abs(SpritePainter::CircleDistance(p, centre, radius * N)) - halfWidth * N;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point between a and b instead of on the endless line. Two equal
    // corners give a length of zero, so t stays 0 and the distance is the one to a, with no
    // division by zero.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance to a closed polygon (corners in fractions).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, so the first edge closes the outline. With no
    // corners the loop never runs, and the result stays the largest float, far outside.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const glm::vec2 a = corners[j] * N, b = corners[i] * N;
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        // Counts the edges crossed by a ray going right from p; an odd number means inside. The
        // uneven comparison counts a corner on the ray once and rules out level edges, so the
        // division never meets zero. For the play triangle and p = (64, 64), the right corner lies
        // exactly on the ray, yet just one edge, crossed at x = 104.96, counts: inside.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// Negating the hole's distance swaps its inside and outside, so the larger value is negative only
// within the shape and outside the hole.
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}

// Softens an edge over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more
// gives 0.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// A coin in four golds: a dark rim, the face, an embossed ring and a shine.
glm::vec4 CoinColor(glm::vec2 p) {
    // Painted back to front, each mix covering the one before. The rim color fills the whole
    // picture and stays visible between radius 0.36 and 0.46; only the alpha, set last, ends the
    // coin there.
    const glm::vec2 centre = At(0.5f, 0.5f);
    glm::vec4 color = CoinRim;
    color = glm::mix(color, Gold, Coverage(Circle(p, centre, 0.36f)));
    color = glm::mix(color, CoinEmboss, Coverage(RingBand(p, centre, 0.24f, 0.035f)));
    color =
        glm::mix(color, CoinShine, Coverage(Capsule(p, At(0.33f, 0.6f), At(0.42f, 0.71f), 0.035f)));
    color.a = Coverage(Circle(p, centre, 0.46f));
    return color;
}

uint8_t ToByte(float v) {
    // The clamp must come before the cast, so that the rounded value fits a byte: 0.5 becomes 128,
    // and 1.2 becomes 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::shared_ptr<Texture> PaintColors(const std::function<glm::vec4(glm::vec2)>& color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(Size) * Size * 4);
    for (int row = 0; row < Size; ++row) {
        // Samples lie at pixel centres: row 0 has y = 127.5 and row 127 has y = 0.5.
        const float y = static_cast<float>(Size - 1 - row) + 0.5f; // first row is the top
        for (int x = 0; x < Size; ++x) {
            const glm::vec4 c = color({static_cast<float>(x) + 0.5f, y});
            uint8_t* out = &pixels[(static_cast<size_t>(row) * Size + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = ToByte(c[k]);
        }
    }
    auto texture = Texture::Create({Size, Size}, TextureFormat::RGBA8, std::move(pixels));
    texture->filter = TextureFilter::Bilinear;
    texture->wrap = TextureWrap::Clamp;
    return texture;
}

float CrownShape(glm::vec2 p) {
    // Static, because the function runs for every sampled point and the corners need to be built
    // only once.
    static const std::vector<glm::vec2> outline{{0.12f, 0.2f}, {0.88f, 0.2f}, {0.94f, 0.72f},
                                                {0.71f, 0.5f}, {0.5f, 0.82f}, {0.29f, 0.5f},
                                                {0.06f, 0.72f}};
    // Subtracting from a distance grows the shape, here by 2.56 pixels, and rounds its outer
    // corners. The smaller of two distances then joins shapes, as with the balls on the tips.
    float d = Polygon(p, outline) - 0.02f * N;
    for (glm::vec2 tip : {glm::vec2(0.06f, 0.74f), glm::vec2(0.5f, 0.84f), glm::vec2(0.94f, 0.74f)})
        d = std::min(d, Circle(p, At(tip.x, tip.y), 0.075f));
    return d;
}

float GearShape(glm::vec2 p) {
    const glm::vec2 centre = At(0.5f, 0.5f);
    float d = Circle(p, centre, 0.31f);
    for (int i = 0; i < GearTeeth; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / GearTeeth;
        const glm::vec2 q = p - centre;
        // Turns the point back by the tooth's angle instead of turning the tooth, so one box to
        // the right of the centre serves all eight. For i = 2, a quarter turn, a point straight
        // above the centre lands to its right. The box begins at 0.26 from the centre, within the
        // disc's 0.31, so no gap opens.
        const glm::vec2 turned{q.x * std::cos(-angle) - q.y * std::sin(-angle),
                               q.x * std::sin(-angle) + q.y * std::cos(-angle)};
        d = std::min(d, Box(turned + centre, centre + At(0.36f, 0.0f), {0.1f, 0.075f}, 0.025f));
    }
    return Cut(d, Circle(p, centre, 0.13f));
}

float BackShape(glm::vec2 p) {
    const float shaft = Capsule(p, At(0.26f, 0.5f), At(0.76f, 0.5f), 0.075f);
    const float upper = Capsule(p, At(0.25f, 0.5f), At(0.5f, 0.75f), 0.075f);
    const float lower = Capsule(p, At(0.25f, 0.5f), At(0.5f, 0.25f), 0.075f);
    return std::min({shaft, upper, lower});
}

float PlayShape(glm::vec2 p) {
    static const std::vector<glm::vec2> triangle{{0.3f, 0.2f}, {0.3f, 0.8f}, {0.82f, 0.5f}};
    return Polygon(p, triangle) - 0.04f * N;
}

float FlagShape(glm::vec2 p) {
    static const std::vector<glm::vec2> cloth{{0.33f, 0.88f}, {0.84f, 0.72f}, {0.33f, 0.54f}};
    const float pole = Capsule(p, At(0.28f, 0.12f), At(0.28f, 0.88f), 0.055f);
    return std::min(pole, Polygon(p, cloth) - 0.03f * N);
}

float ShirtShape(glm::vec2 p) {
    static const std::vector<glm::vec2> outline{
        {0.3f, 0.12f},  {0.7f, 0.12f},  {0.7f, 0.56f},  {0.81f, 0.48f}, {0.93f, 0.67f},
        {0.65f, 0.86f}, {0.35f, 0.86f}, {0.07f, 0.67f}, {0.19f, 0.48f}, {0.3f, 0.56f}};
    // The circle reaches down to 0.78 while the grown collar edge lies at 0.89, so it bites out a
    // neckline.
    return Cut(Polygon(p, outline) - 0.03f * N, Circle(p, At(0.5f, 0.9f), 0.12f));
}

float TrophyShape(glm::vec2 p) {
    const float cup = Box(p, At(0.5f, 0.64f), {0.24f, 0.22f}, 0.12f);
    const float left = RingBand(p, At(0.25f, 0.66f), 0.11f, 0.035f);
    const float right = RingBand(p, At(0.75f, 0.66f), 0.11f, 0.035f);
    const float stem = Box(p, At(0.5f, 0.32f), {0.06f, 0.1f}, 0.02f);
    const float base = Box(p, At(0.5f, 0.16f), {0.21f, 0.06f}, 0.03f);
    return std::min({cup, left, right, stem, base});
}

float BagShape(glm::vec2 p) {
    const float body = Box(p, At(0.5f, 0.38f), {0.33f, 0.28f}, 0.07f);
    // Only the handle's upper half shows above the bag.
    const float handle = std::max(RingBand(p, At(0.5f, 0.66f), 0.17f, 0.045f), 0.62f * N - p.y);
    return std::min(body, handle);
}

float LockShape(glm::vec2 p) {
    const float body = Box(p, At(0.5f, 0.34f), {0.31f, 0.24f}, 0.07f);
    // The second term is positive below 0.55 and cuts the ring off there. The body's top is at
    // 0.58, so the cut ends are hidden inside it.
    const float shackle = std::max(RingBand(p, At(0.5f, 0.6f), 0.19f, 0.06f), 0.55f * N - p.y);
    return Cut(std::min(body, shackle), Circle(p, At(0.5f, 0.36f), 0.065f));
}

float RingShape(glm::vec2 p) {
    // Three quarters of a circle: the gap shows the turning.
    const glm::vec2 centre = At(0.5f, 0.5f);
    // Negative only to the right of and above the centre, so Cut removes the upper right quarter:
    // (100, 100) gives -36, while (30, 100) gives 34 and keeps the band.
    const float quarter = std::max(centre.x - p.x, centre.y - p.y);
    return Cut(RingBand(p, centre, 0.4f, 0.075f), quarter);
}

float CheckShape(glm::vec2 p) {
    return std::min(Capsule(p, At(0.2f, 0.5f), At(0.42f, 0.27f), 0.085f),
                    Capsule(p, At(0.42f, 0.27f), At(0.82f, 0.73f), 0.085f));
}

float MinusShape(glm::vec2 p) {
    return Capsule(p, At(0.22f, 0.5f), At(0.78f, 0.5f), 0.09f);
}

float PlusShape(glm::vec2 p) {
    return std::min(MinusShape(p), Capsule(p, At(0.5f, 0.22f), At(0.5f, 0.78f), 0.09f));
}

// The painting closure runs after this call has returned, so it holds its own shape and style.
void Offer(std::string_view name, Distance shape, SpriteStyle style = {}) {
    SpriteRegistry::AddPainted(std::string(name), IconInputs(style),
                               [shape = std::move(shape), style] {
                                   return SpritePainter::Paint({Size, Size}, shape, style);
                               });
}

} // namespace

void Register() {
    const SpriteStyle gold{.fill = Gold, .outline = GoldRim, .outlineWidth = GoldRimWidth};
    // The coin has more colors than one fill and one outline can give, so it bypasses Offer. Its
    // golds are constants in the code, and its key is made with a default style.
    SpriteRegistry::AddPainted(std::string(Coin), IconInputs({}),
                               [] { return PaintColors(CoinColor); });
    Offer(Crown, CrownShape, gold);
    Offer(Gear, GearShape);
    Offer(Back, BackShape);
    Offer(Play, PlayShape);
    Offer(Flag, FlagShape);
    Offer(Shirt, ShirtShape);
    Offer(Trophy, TrophyShape);
    Offer(Bag, BagShape);
    Offer(Lock, LockShape);
    Offer(Ring, RingShape);
    Offer(Check, CheckShape);
    Offer(Minus, MinusShape);
    Offer(Plus, PlusShape);
}

std::string Frame(glm::ivec2 size, int radius, int width) {
    // Clamped before the name is built, so a size of zero or less shares the name and picture of
    // size 1.
    size = glm::max(size, glm::ivec2(1));
    // Every input is in the name, so different frames cannot take each other's place: 200 by 120
    // with radius 24 and width 6 is "menu/frame/200x120/24/6".
    std::string name = "menu/frame/" + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" +
                       std::to_string(radius) + "/" + std::to_string(width);
    // The fill is fully transparent but still white, like the outline, so the two differ in alpha
    // alone.
    const SpriteStyle hollow{.fill = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f),
                             .outline = glm::vec4(1.0f),
                             .outlineWidth = static_cast<float>(width)};
    // The width is not added by itself, because it enters the key through the style.
    BakeKey inputs(IconInputsVersion);
    inputs.AddNumber(size.x).AddNumber(size.y).AddNumber(radius);
    SpriteRegistry::AddPainted(
        name, SpriteBake::AddStyle(inputs, hollow).Value(), [size, radius, hollow] {
            return SpritePainter::RoundedRect(size, static_cast<float>(radius), hollow);
        });
    return name;
}

std::string CurrencySprite(std::string_view icon) {
    // The match is exact, including case: "gutos" would come back unchanged as a sprite name.
    if (icon == "Gutos") return std::string(Coin);
    if (icon == "Crowns") return std::string(Crown);
    return std::string(icon);
}

} // namespace pombel::MenuIcons
