#pragma once

#include <cstdint>
#include <memory>

namespace pombel {

class FontAtlas;
class Texture;

// The renderer's copy of one font atlas: a one-channel (R8) texture of the
// atlas's size, bilinear (the distance field wants it). Sync fills it again
// when the atlas's pixels changed (a glyph was baked) and makes a new texture
// when the atlas grew, since a texture keeps its size. Rows go over as they
// are: atlas row 0 is texture row 0, at v = 0, as the draw list expects.
class UiFontTexture {
public:
    const std::shared_ptr<Texture>& Sync(const FontAtlas& atlas);
    const std::shared_ptr<Texture>& Get() const { return texture; }
    // Pixel copies made so far (a new texture counts as one).
    uint64_t Uploads() const { return uploads; }

private:
    std::shared_ptr<Texture> texture;
    uint64_t revision = 0;
    uint64_t uploads = 0;
};

} // namespace pombel
