/*
 * Reads single pixels from an RGBA8 image in memory and writes the whole image as a PNG. Both
 * check IsValid first, which ties the buffer's length to the size.
 */
#include "engine/render/PixelImage.h"

// Static: another module may build its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace pombel {

glm::u8vec4 PixelImage::At(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= size.x || y >= size.y) return glm::u8vec4(0);
    // Four bytes a pixel, row by row: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
    // = 92.
    const size_t i = (static_cast<size_t>(y) * size.x + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool PixelImage::SavePng(const std::filesystem::path& path) const {
    if (!IsValid()) {
        Log::Error("Screenshot: nothing to write to {}", path.string());
        return false;
    }
    const int stride = size.x * 4;
    if (!stbi_write_png(path.string().c_str(), size.x, size.y, 4, pixels.data(), stride)) {
        Log::Error("Screenshot: cannot write {}", path.string());
        return false;
    }
    return true;
}

} // namespace pombel
