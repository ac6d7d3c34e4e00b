/*
 * Holds a texture's CPU pixels together with an id and a version that let others notice changes.
 * Ids come from an atomic counter, so no two textures share one even when made on different
 * threads. Ordinary textures keep a buffer that fits their size and format, while render targets
 * keep none.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace pombel {

namespace {
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

// Each side is at least 1, so a 0x5 R8 texture becomes 1x5 and expects 5 bytes. Missing or wrongly
// sized pixels give a buffer of 0xFF, opaque white in RGBA8.
Texture::Texture(glm::ivec2 size, TextureFormat format, std::vector<uint8_t> pixels)
    : size(glm::max(size, glm::ivec2(1))), format(format), id(NextTextureId()) {
    const size_t expected = static_cast<size_t>(this->size.x) * this->size.y * BytesPerPixel();
    if (pixels.size() == expected) {
        this->pixels = std::move(pixels);
    } else {
        if (!pixels.empty())
            Log::Error("Texture: {} bytes given for {} expected", pixels.size(), expected);
        this->pixels.assign(expected, 0xFF);
    }
}

std::shared_ptr<Texture> Texture::Create(glm::ivec2 size, TextureFormat format,
                                         std::vector<uint8_t> pixels) {
    return std::make_shared<Texture>(size, format, std::move(pixels));
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(glm::ivec2 size) {
    auto texture = std::make_shared<Texture>(size, TextureFormat::RGBA8);
    texture->renderTarget = true;
    texture->pixels.clear(); // the picture lives on the device
    return texture;
}

bool Texture::SetPixels(std::vector<uint8_t> newPixels) {
    if (renderTarget) {
        Log::Error("Texture: a render target's pixels come from its camera");
        return false;
    }
    if (newPixels.size() != pixels.size()) {
        Log::Error("Texture: {} bytes given for {} expected", newPixels.size(), pixels.size());
        return false;
    }
    pixels = std::move(newPixels);
    // Raised only after the swap, so a refused call causes no new upload.
    ++version;
    return true;
}

} // namespace pombel
