#pragma once

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

namespace pombel::test {

// A screenshot read back, addressed in the menu's canvas units.
struct ScreenshotPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // RGB, first row at the top

    static ScreenshotPicture Load(const std::filesystem::path& file);
    float Scale() const;
    // A point in canvas units: x from the middle, y down from the top.
    const unsigned char* At(float x, float fromTop) const;
    // A pixel: x from the left, y from the top.
    const unsigned char* Pixel(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 3];
    }
};

inline constexpr int ScreenshotColorTolerance = 40; // of 255, for each channel

// Whether a pixel is within the tolerance of `color` on every channel.
testing::AssertionResult Near(const unsigned char* pixel, glm::vec4 color);

} // namespace pombel::test
