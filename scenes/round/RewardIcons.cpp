/*
 * Paints the reward and banner icons from shapes described by numbers, so no image files are
 * needed. Register ties each picture's name to a painting function and a key made of the input
 * version and the size. Most painters scale unit-square shapes to pixels and pass SpritePainter a
 * signed distance, negative inside the shape, while the experience star uses a ready-made painter.
 */
#include "scenes/round/RewardIcons.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/resources/BakeKey.h"
#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {

namespace {

// Every shape in a unit square (y up), scaled to the picture.
struct RewardIconData {
    glm::vec4 gold{1.0f, 0.80f, 0.18f, 1.0f};
    glm::vec4 goldEdge{0.72f, 0.44f, 0.05f, 1.0f};
    glm::vec4 starFill{0.45f, 0.85f, 1.0f, 1.0f};
    glm::vec4 starEdge{0.10f, 0.36f, 0.72f, 1.0f};
    glm::vec4 white{1.0f};
    float outline = 0.06f; // of the size

    float coinRadius = 0.46f;
    float coinGroove = 0.33f; // the ring between rim and face
    float coinGrooveWidth = 0.025f;

    std::vector<glm::vec2> crown{{0.12f, 0.20f}, {0.88f, 0.20f}, {0.93f, 0.70f}, {0.70f, 0.48f},
                                 {0.50f, 0.80f}, {0.30f, 0.48f}, {0.07f, 0.70f}};
    // Each ball sits 0.04 above its crown tip. The outer ones reach 0.93 + 0.065 = 0.995, just
    // inside the unit square, so there is no room to enlarge them without moving them.
    std::vector<glm::vec2> crownBalls{{0.07f, 0.74f}, {0.50f, 0.84f}, {0.93f, 0.74f}};
    float crownBallRadius = 0.065f;
    float crownCorner = 0.02f;

    int starPoints = 5;
    float starInnerRatio = 0.5f;

    std::vector<glm::vec2> play{{0.30f, 0.18f}, {0.84f, 0.50f}, {0.30f, 0.82f}};
    float playCorner = 0.06f;

    // A ribbon's end with a notch cut into its outer side.
    std::vector<glm::vec2> tailLeft{
        {0.0f, 0.08f}, {1.0f, 0.08f}, {1.0f, 0.92f}, {0.0f, 0.92f}, {0.32f, 0.5f}};
};
const RewardIconData Data;
// The shapes and colors are code (the program's build keys them); the size is all they read.
constexpr uint32_t IconInputsVersion = 1;

// Turns a fraction of the picture into pixels: with Size at 192, 0.5 becomes 96 and the outline's
// 0.06 becomes 11.52.
float Scaled(float unit) {
    return unit * static_cast<float>(RewardIcons::Size);
}

// Mirroring flips x within the unit square, so the tail's notch at 0.32 moves to 0.68. It also
// reverses the direction in which the corners run.
std::vector<glm::vec2> ToPixels(const std::vector<glm::vec2>& unit, bool mirrored = false) {
    std::vector<glm::vec2> pixels;
    for (glm::vec2 p : unit)
        pixels.push_back(glm::vec2(mirrored ? 1.0f - p.x : p.x, p.y) * Scaled(1.0f));
    return pixels;
}

SpriteStyle Outlined(glm::vec4 fill, glm::vec4 edge) {
    return {.fill = fill, .outline = edge, .outlineWidth = Scaled(Data.outline)};
}

std::shared_ptr<Texture> PaintCoin() {
    const glm::vec2 centre(Scaled(0.5f));
    const auto distance = [centre](glm::vec2 p) {
        const float r = glm::length(p - centre);
        const float disc = r - Scaled(Data.coinRadius);
        const float groove = std::abs(r - Scaled(Data.coinGroove)) - Scaled(Data.coinGrooveWidth);
        // Takes the groove's ring out of the disc. At r = 63.36, the middle of the groove, disc is
        // -24.96 and -groove is 4.8, so the point counts as outside; at the center both are
        // negative and it is inside.
        return std::max(disc, -groove);
    };
    return SpritePainter::Paint(glm::ivec2(RewardIcons::Size), distance,
                                Outlined(Data.gold, Data.goldEdge));
}

std::shared_ptr<Texture> PaintCrown() {
    const std::vector<glm::vec2> body = ToPixels(Data.crown);
    const std::vector<glm::vec2> balls = ToPixels(Data.crownBalls);
    const auto distance = [body, balls](glm::vec2 p) {
        // Subtracting the corner radius grows the polygon by 3.84 pixels and rounds its tips; the
        // minimum with each ball's distance then joins them into one shape under a single outline.
        float d = SpritePainter::PolygonDistance(p, body) - Scaled(Data.crownCorner);
        for (glm::vec2 ball : balls)
            d = std::min(d, SpritePainter::CircleDistance(p, ball, Scaled(Data.crownBallRadius)));
        return d;
    };
    return SpritePainter::Paint(glm::ivec2(RewardIcons::Size), distance,
                                Outlined(Data.gold, Data.goldEdge));
}

std::shared_ptr<Texture> PaintPolygon(const std::vector<glm::vec2>& corners, float rounding) {
    const auto distance = [corners, rounding](glm::vec2 p) {
        return SpritePainter::PolygonDistance(p, corners) - rounding;
    };
    // Plain white without an outline, so the Image's color decides how it looks.
    return SpritePainter::Paint(glm::ivec2(RewardIcons::Size), distance, {.fill = Data.white});
}

} // namespace

void RewardIcons::Register() {
    static std::once_flag registered;
    // Guards against a second registration, also when several threads arrive at once.
    std::call_once(registered, [] {
        const uint64_t inputs = BakeKey(IconInputsVersion).AddNumber(Size).Value();
        SpriteRegistry::AddPainted(Gutos, inputs, PaintCoin);
        SpriteRegistry::AddPainted(Crowns, inputs, PaintCrown);
        SpriteRegistry::AddPainted(Experience, inputs, [] {
            return SpritePainter::Star(Size, Data.starPoints, Data.starInnerRatio,
                                       Outlined(Data.starFill, Data.starEdge));
        });
        SpriteRegistry::AddPainted(Play, inputs, [] {
            return PaintPolygon(ToPixels(Data.play), Scaled(Data.playCorner));
        });
        SpriteRegistry::AddPainted(RibbonTailLeft, inputs,
                                   [] { return PaintPolygon(ToPixels(Data.tailLeft), 0.0f); });
        // Drawn from the left tail's corners, so a change to tailLeft alters both ends alike. The
        // rounding of 0 keeps the notch sharp.
        SpriteRegistry::AddPainted(RibbonTailRight, inputs, [] {
            return PaintPolygon(ToPixels(Data.tailLeft, true), 0.0f);
        });
    });
}

} // namespace pombel
