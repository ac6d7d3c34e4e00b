#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Font;
class UiMaterial;

// What the interface hands the renderer each frame: plain data, rebuilt at
// the end of every World::Step and valid until the next one.
//
// Every quad is four vertices in the order lower-left, lower-right,
// upper-right, upper-left; draw it as triangles (0,1,2) and (0,2,3).
// Texture coordinates have v = 0 on the image's first row in memory (the top
// of a picture as stb loads it, and row 0 of the font atlas), so images are
// uploaded without flipping. Colors are straight (not premultiplied) RGBA;
// blend with src-alpha / one-minus-src-alpha, no depth test for the screen
// layer.
//
// Shaders, by name:
//  UI/Image    texture (white when none) x vertex color.
//  UI/Greyscale  the same, with rgb replaced by its luminance
//                (0.299, 0.587, 0.114); alpha unchanged.
//  UI/SdfText   d = atlas.r in 0..1; the glyph edge is at
//                e = font->Settings().onEdgeValue / 255, larger is inside,
//                and one atlas pixel of distance is
//                font->PixelDistanceScale() / 255 of d. With w = fwidth(d):
//                face = smoothstep(e - w, e + w, d). The material's
//                "_OutlineWidth" o (0..1) pushes the outer edge out to
//                eo = e * (1 - o), the whole distance-field padding at 1:
//                rgb = mix(_OutlineColor.rgb, vertex.rgb, face),
//                a = smoothstep(eo - w, eo + w, d) * vertex.a
//                (o = 0 draws the plain face).

struct UiVertex {
    glm::vec3 position{0.0f}; // screen layer: window pixels, origin bottom-left, z = 0
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

enum class UiTextureKind : uint8_t {
    White,     // no texture: sample as opaque white
    Sprite,    // the renderer's picture named by `sprite`; uv spans the whole picture
    FontAtlas, // font->Atlas(): one channel, a signed distance field
};

struct UiDrawCommand {
    UiTextureKind texture = UiTextureKind::White;
    std::string sprite;
    const Font* font = nullptr;
    // Shader to draw with ("UI/Image", "UI/Greyscale", "UI/SdfText", or a
    // material's own), and its properties when a material is set.
    std::string shader;
    const UiMaterial* material = nullptr;
    // Scissor rectangle in window pixels (x, y of the lower-left corner,
    // width, height), when `clipped`.
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0; // a multiple of four
};

// One layer: commands in draw order over a shared vertex array.
struct UiDrawLayer {
    std::vector<UiVertex> vertices;
    std::vector<UiDrawCommand> commands;

    size_t QuadCount() const { return vertices.size() / 4; }
    void Clear() {
        vertices.clear();
        commands.clear();
    }
};

struct UiDrawList {
    glm::vec2 screenSize{0.0f};
    // Screen canvases, drawn last, over the scene, in order.
    UiDrawLayer screen;
    // World canvases and world texts: positions are world coordinates; draw
    // them with the scene camera, depth-tested, without depth writes, after
    // the opaque scene.
    UiDrawLayer world;

    void Clear() {
        screen.Clear();
        world.Clear();
    }
};

} // namespace pombel
