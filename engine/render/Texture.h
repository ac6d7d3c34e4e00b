#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

enum class TextureFormat { R8, RGBA8 };
enum class TextureFilter { Nearest, Bilinear };
enum class TextureWrap { Clamp, Repeat };

// Pixels on the CPU (rows bottom to top, as GL reads them); the device
// uploads on first use and again after the pixels change. A font atlas is an
// R8 texture, an icon an RGBA8 one.
//
// A render target is a texture a camera draws into (Camera::targetTexture):
// RGBA8 color plus depth, living only on the device, sampled by materials
// and interface images like any other texture. Until a camera has drawn
// into it, it reads as transparent black.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(glm::ivec2 size, TextureFormat format, std::vector<uint8_t> pixels = {});
    static std::shared_ptr<Texture> Create(glm::ivec2 size, TextureFormat format,
                                           std::vector<uint8_t> pixels = {});
    static std::shared_ptr<Texture> CreateRenderTarget(glm::ivec2 size);
    bool IsRenderTarget() const { return renderTarget; }

    glm::ivec2 Size() const { return size; }
    TextureFormat Format() const { return format; }
    int BytesPerPixel() const { return format == TextureFormat::R8 ? 1 : 4; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Wrong sizes (and any pixels for a render target) are refused with a
    // logged error.
    bool SetPixels(std::vector<uint8_t> newPixels);

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }

private:
    glm::ivec2 size;
    TextureFormat format;
    std::vector<uint8_t> pixels;
    uint64_t id;
    uint64_t version = 1;
    bool renderTarget = false;
};

} // namespace pombel
