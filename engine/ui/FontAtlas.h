#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

// Where the shelf packer stands: the next glyph goes at (cursorX, shelfY).
struct FontAtlasPacking {
    int shelfY = 0;
    int shelfHeight = 0;
    int cursorX = 0;
};

// A single-channel bitmap that glyphs are packed into, shelf by shelf. Row 0
// is the top of the image and texture coordinate v = row / height, so the
// renderer uploads Pixels() as they are (GL_R8, one byte per texel, rows
// tightly packed). When a glyph no longer fits, the atlas doubles its height
// up to a limit; existing glyphs keep their pixel places.
class FontAtlas {
public:
    FontAtlas(int width, int height, int maxHeight);

    // A free place for a w x h block, or nothing when even the largest atlas
    // is full.
    std::optional<glm::ivec2> Allocate(int w, int h);
    void Write(glm::ivec2 place, int w, int h, const uint8_t* source, int sourceStride);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Rows from the top that hold glyphs; every row below is still zero.
    int UsedRows() const;
    FontAtlasPacking Packing() const { return {shelfY, shelfHeight, cursorX}; }
    // Puts back an atlas saved as (height, packing, the used rows' pixels),
    // so later glyphs pack exactly as they would have. False, leaving the
    // atlas as it was, when the saved one does not fit this atlas' width and
    // height limit.
    bool Restore(int savedHeight, const FontAtlasPacking& packing,
                 std::span<const uint8_t> usedRowPixels);
    // Rises whenever pixels change (re-upload); SizeRevision only on growth.
    uint64_t Revision() const { return revision; }
    uint64_t SizeRevision() const { return sizeRevision; }
    // Growths of any atlas in the process: a draw pass that saw one lays out
    // again, since earlier texts used the old coordinates.
    static uint64_t GrowthCount();

private:
    bool Grow();

    static constexpr int Gap = 1; // keeps neighbours from bleeding under filtering

    int width;
    int height;
    int maxHeight;
    std::vector<uint8_t> pixels;
    int shelfY = Gap;
    int shelfHeight = 0;
    int cursorX = Gap;
    uint64_t revision = 0;
    uint64_t sizeRevision = 0;
};

} // namespace pombel
