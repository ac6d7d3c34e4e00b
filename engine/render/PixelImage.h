#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pombel {

// RGBA8 pixels, rows top to bottom (as image files store them).
struct PixelImage {
    glm::ivec2 size{0};
    std::vector<uint8_t> pixels;

    bool IsValid() const {
        return size.x > 0 && size.y > 0 &&
               pixels.size() == static_cast<size_t>(size.x) * size.y * 4;
    }
    // Pixel at x from the left, y from the top.
    glm::u8vec4 At(int x, int y) const;
    // Writes a PNG; logs and returns false on failure.
    bool SavePng(const std::filesystem::path& path) const;
};

} // namespace pombel
