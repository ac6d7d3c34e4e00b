/*
 * Decodes a PNG into RGB bytes and lets tests read it in menu canvas units, so the same
 * coordinates work at different picture sizes. Load fills the sizes and pixels, Scale and At turn
 * a canvas point into a pixel, and Near judges that pixel's color.
 */
#include "tests/app/screenshot/ScreenshotPicture.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "game/menus/MenuLayout.h"

namespace pombel::test {

ScreenshotPicture ScreenshotPicture::Load(const std::filesystem::path& file) {
    ScreenshotPicture p;
    int channels = 0;
    // The last argument forces three channels whatever the file holds, as the stride in Pixel
    // expects. A failed decode leaves `pixels` empty, and At needs at least one pixel.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.pixels.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

float ScreenshotPicture::Scale() const {
    return static_cast<float>(width) / MenuLayout::Width;
}

const unsigned char* ScreenshotPicture::At(float x, float fromTop) const {
    // Clamped, so a check that strays off the picture reads its edge.
    const int px = std::clamp(width / 2 + static_cast<int>(x * Scale()), 0, width - 1);
    const int py = std::clamp(static_cast<int>(fromTop * Scale()), 0, height - 1);
    return Pixel(px, py);
}

testing::AssertionResult Near(const unsigned char* pixel, glm::vec4 color) {
    for (int k = 0; k < 3; ++k) {
        // Rounds to the nearest byte: 0.5 gives 128, so 88 to 168 pass.
        const int want = static_cast<int>(color[k] * 255.0f + 0.5f);
        if (std::abs(pixel[k] - want) > ScreenshotColorTolerance)
            return testing::AssertionFailure()
                   << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", " << int(pixel[2])
                   << ") is not near (" << color.r << ", " << color.g << ", " << color.b << ")";
    }
    return testing::AssertionSuccess();
}

} // namespace pombel::test
