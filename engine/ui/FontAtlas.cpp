/*
 * Packs rectangles into a growing one-byte-per-pixel bitmap, left to right along shelves that
 * stack downward. A caller takes a place from Allocate and then hands the pixels to Write, which
 * does no packing itself. Allocate may grow the bitmap on the way, which raises the two revisions
 * and the process-wide growth count. Restore replaces packer state and pixels together, so packing
 * resumes where the saved atlas stopped.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace pombel {

namespace {
// One thread at a time, like the rest of the interface (the windowed start
// loads the font on a worker while the main thread leaves the world alone).
uint64_t growthCount = 0;
} // namespace

uint64_t FontAtlas::GrowthCount() {
    return growthCount;
}

// Sizes are raised to at least 1, and the limit to at least the starting height. The buffer size
// reads this->width and this->height because the plain names mean the unclamped parameters here.
FontAtlas::FontAtlas(int width, int height, int maxHeight)
    : width(std::max(width, 1)), height(std::max(height, 1)),
      maxHeight(std::max(maxHeight, std::max(height, 1))),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), 0) {}

// An empty block gets (0, 0) and uses no space. The width test needs a gap on both sides: an atlas
// 1024 wide takes blocks up to 1022, and a wider one would not fit even a fresh shelf.
std::optional<glm::ivec2> FontAtlas::Allocate(int w, int h) {
    if (w <= 0 || h <= 0) return glm::ivec2(0, 0);
    if (w + 2 * Gap > width) return std::nullopt;
    if (cursorX + w + Gap > width) {
        // Next shelf.
        shelfY += shelfHeight + Gap;
        shelfHeight = 0;
        cursorX = Gap;
    }
    // One doubling may not be enough for a tall block, so this repeats until the block fits or the
    // limit is reached.
    while (shelfY + h + Gap > height) {
        if (!Grow()) return std::nullopt;
    }
    const glm::ivec2 place(cursorX, shelfY);
    cursorX += w + Gap;
    shelfHeight = std::max(shelfHeight, h);
    return place;
}

bool FontAtlas::Grow() {
    if (height >= maxHeight) return false;
    // From 512 with a limit of 4096 the heights run 1024, 2048, 4096; the next call returns false.
    height = std::min(height * 2, maxHeight);
    // Rows are top-down, so growing appends zeroed rows below the old ones.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    ++sizeRevision;
    ++revision;
    ++growthCount;
    return true;
}

int FontAtlas::UsedRows() const {
    return std::min(height, shelfY + shelfHeight);
}

bool FontAtlas::Restore(int savedHeight, const FontAtlasPacking& packing,
                        std::span<const uint8_t> usedRowPixels) {
    // Each check comes before the first change, which is what leaves the atlas intact on false. A
    // saved height below the current one is refused, so the atlas never shrinks.
    if (savedHeight < height || savedHeight > maxHeight) return false;
    if (usedRowPixels.size() % static_cast<size_t>(width) != 0) return false;
    const auto rows = static_cast<int>(usedRowPixels.size() / static_cast<size_t>(width));
    if (rows > savedHeight || packing.shelfY < Gap || packing.shelfHeight < 0 ||
        packing.shelfY + packing.shelfHeight > savedHeight || packing.cursorX < Gap ||
        packing.cursorX > width) {
        return false;
    }
    if (savedHeight != height) {
        ++sizeRevision;
        ++growthCount;
    }
    height = savedHeight;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::copy(usedRowPixels.begin(), usedRowPixels.end(), pixels.begin());
    shelfY = packing.shelfY;
    shelfHeight = packing.shelfHeight;
    cursorX = packing.cursorX;
    ++revision;
    return true;
}

void FontAtlas::Write(glm::ivec2 place, int w, int h, const uint8_t* source, int sourceStride) {
    if (!source || w <= 0 || h <= 0) return;
    // A block that crosses an edge is dropped whole, not clipped, and the revision stays put.
    if (place.x < 0 || place.y < 0 || place.x + w > width || place.y + h > height) return;
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels[static_cast<size_t>(place.y + row) * static_cast<size_t>(width) +
                            static_cast<size_t>(place.x)],
                    source + static_cast<size_t>(row) * static_cast<size_t>(sourceStride),
                    static_cast<size_t>(w));
    }
    ++revision;
}

} // namespace pombel
