/*
 * Turns shapes described as signed distances into RGBA8 textures. Each ready-made shape builds a
 * distance function and hands it to the common painter, which turns distance into fill, outline
 * and alpha and passes a color function on to the pixel loop. That loop samples pixel centres row
 * by row, on several threads for large pictures, and the finished bytes become a filtered, clamped
 * texture. The functions passed down may run concurrently, so they must not change shared state.
 */
#include "engine/uirender/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/ParallelFor.h"
#include "engine/render/Texture.h"

namespace pombel {

namespace {

constexpr int Channels = 4;
constexpr float ByteMax = 255.0f;
// A panel-sized picture is painted at scene build; rows are independent, so
// large pictures are shared among a few threads (small ones are not worth it).
constexpr unsigned MaxPaintThreads = 8;
constexpr size_t ThreadedPaintPixels = 64 * 1024;

// Coverage of a pixel whose centre is `d` pixels outside an edge.
float Coverage(float d) {
    // A ramp one pixel wide: 1 from half a pixel inside, 0.5 on the edge, 0 from half a pixel
    // outside.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * ByteMax));
}

// Filtered and clamped: the interface's pictures are scaled and never tiled.
std::shared_ptr<Texture> SmoothTexture(glm::ivec2 size, std::vector<uint8_t> pixels) {
    auto texture = Texture::Create(size, TextureFormat::RGBA8, std::move(pixels));
    texture->filter = TextureFilter::Bilinear;
    texture->wrap = TextureWrap::Clamp;
    return texture;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the two ends. When the ends coincide the distance
    // is to that point, so a capsule becomes a circle.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

} // namespace

std::shared_ptr<Texture> SpritePainter::Paint(glm::ivec2 size,
                                              const std::function<float(glm::vec2)>& distance,
                                              const SpriteStyle& style) {
    const bool outlined = style.outlineWidth > 0.0f;
    const glm::vec4 edge = outlined ? style.outline : style.fill;
    return PaintColors(size, [&](glm::vec2 p) {
        const float d = distance(p);
        // The share of fill against outline. With an outline width of 3, d = -1 gives 0 (outline
        // only), d = -3 gives an even mix and d = -5 gives 1 (fill only).
        const float inner = outlined ? Coverage(d + style.outlineWidth) : 1.0f;
        glm::vec4 color = glm::mix(edge, style.fill, inner);
        color.a *= Coverage(d);
        return color;
    });
}

std::shared_ptr<Texture>
SpritePainter::PaintColors(glm::ivec2 size, const std::function<glm::vec4(glm::vec2)>& color) {
    // At least one pixel each way, so a zero or negative size still gives a texture.
    size = glm::max(size, glm::ivec2(1));
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * Channels);
    const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    const unsigned threads = count >= ThreadedPaintPixels ? MaxPaintThreads : 1;
    ParallelFor(static_cast<size_t>(size.y), threads, [&](size_t rowIndex) {
        const int row = static_cast<int>(rowIndex);
        const float y = static_cast<float>(size.y - 1 - row) + 0.5f; // first row is the top
        for (int x = 0; x < size.x; ++x) {
            const glm::vec4 c = color({static_cast<float>(x) + 0.5f, y});
            uint8_t* out = &pixels[(static_cast<size_t>(row) * size.x + x) * Channels];
            for (int k = 0; k < Channels; ++k)
                out[k] = ToByte(c[k]);
        }
    });
    return SmoothTexture(size, std::move(pixels));
}

float SpritePainter::CircleDistance(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float SpritePainter::RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize,
                                        float radius) {
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    // `q` is measured from the corner of the box shrunk by the radius. With half size (10, 5) and
    // radius 2, a point 12 to the right gives q = (4, -3) and 4 + 0 - 2 = 2 outside; the centre
    // gives q = (-8, -3) and 0 - 3 - 2 = -5.
    const glm::vec2 q = glm::abs(p - centre) - (halfSize - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SpritePainter::CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    return SegmentDistance(p, a, b) - radius;
}

std::shared_ptr<Texture> SpritePainter::Circle(int diameter, const SpriteStyle& style) {
    const float r = static_cast<float>(diameter) * 0.5f;
    // The radius is half a pixel short so that the outermost pixels get partial coverage instead
    // of being cut flat.
    return Paint(
        {diameter, diameter},
        [r](glm::vec2 p) { return CircleDistance(p, glm::vec2(r), r - 0.5f); }, style);
}

std::shared_ptr<Texture> SpritePainter::RoundedRect(glm::ivec2 size, float radius,
                                                    const SpriteStyle& style) {
    const glm::vec2 half = glm::vec2(size) * 0.5f;
    // Half a pixel in, so the outermost pixels are smooth too.
    return Paint(
        size,
        [half, radius](glm::vec2 p) {
            return RoundedBoxDistance(p, half, half - glm::vec2(0.5f), radius);
        },
        style);
}

float SpritePainter::PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // Starts with the closing edge, from the last corner to the first. With no corners the loop
    // does not run and every point counts as far outside.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const glm::vec2 a = corners[j], b = corners[i];
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        // Counts crossings of a ray toward +x. An end level with the point counts as below it, so
        // a corner on the ray is not miscounted, and level edges are skipped, which keeps the
        // divisor from being zero.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

std::shared_ptr<Texture> SpritePainter::Star(int size, int points, float innerRatio,
                                             const SpriteStyle& style) {
    constexpr float TipRounding = 0.03f; // of the size: soft tips read friendlier
    points = std::max(points, 3);
    const float s = static_cast<float>(size);
    const glm::vec2 centre(s * 0.5f, s * 0.47f); // a five-point star sits a little low
    const float rounding = s * TipRounding;
    // Leaves room for the rounding, which pushes the edge outward again below, and a pixel of
    // margin: at size 100, 50 - 3 - 1 = 46, so the top tip reaches 47 + 46 + 3 = 96.
    const float outer = s * 0.5f - rounding - 1.0f;
    const float inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
    std::vector<glm::vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates tip and inner corner; five points make ten corners 36
        // degrees apart.
        const float angle = glm::half_pi<float>() +
                            static_cast<float>(i) * glm::pi<float>() / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Paint(
        {size, size},
        [corners, rounding](glm::vec2 p) { return PolygonDistance(p, corners) - rounding; }, style);
}

std::shared_ptr<Texture> SpritePainter::PointerHand(int size) {
    // The hand in a unit square (y up), scaled to the picture.
    constexpr float OutlineOfSize = 0.045f;
    const float s = static_cast<float>(size);
    const auto at = [s](float x, float y) { return glm::vec2(x, y) * s; };
    // Taking the smallest distance joins the parts into one shape, so an edge buried deep inside
    // another part gets no outline.
    const auto distance = [s, at](glm::vec2 p) {
        float d = CapsuleDistance(p, at(0.40f, 0.50f), at(0.40f, 0.87f), 0.085f * s); // index
        d = std::min(d, RoundedBoxDistance(p, at(0.54f, 0.34f), at(0.23f, 0.19f), 0.11f * s));
        d = std::min(d, CapsuleDistance(p, at(0.55f, 0.46f), at(0.55f, 0.52f), 0.075f * s));
        d = std::min(d, CapsuleDistance(p, at(0.69f, 0.44f), at(0.69f, 0.49f), 0.07f * s));
        d = std::min(d, CapsuleDistance(p, at(0.27f, 0.30f), at(0.19f, 0.44f), 0.07f * s)); // thumb
        d = std::min(d, RoundedBoxDistance(p, at(0.55f, 0.10f), at(0.19f, 0.07f), 0.03f * s));
        return d;
    };
    SpriteStyle style;
    style.fill = {1.0f, 1.0f, 1.0f, 1.0f};
    style.outline = {0.12f, 0.12f, 0.18f, 1.0f};
    style.outlineWidth = s * OutlineOfSize;
    return Paint({size, size}, distance, style);
}

} // namespace pombel
