#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace pombel {

class BakeCache;

// Thin owners of GL objects: explicit Create/Destroy, IsValid, no copies.
// They need a current context; Destroy must run while it still is.

// The first of the four attribute locations of the instance model matrix
// (see BuiltinShaders.h).
inline constexpr unsigned InstanceModelLocation = 4;

struct GlUniform {
    std::string name;
    int location = -1;
    unsigned type = 0;           // GL type enum
    int textureUnit = -1;        // samplers only
    int texelSizeLocation = -1;  // samplers with a "<name>_TexelSize" vec4
    std::vector<float> defaults; // values after linking (material-less draws restore them)
};

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram() { Destroy(); }
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept { *this = std::move(other); }
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Bump when linking changes (attribute bindings, hints): cached program
    // binaries are then linked again.
    static constexpr uint32_t BinaryBakeVersion = 1;

    // Compiles and links; logs the compiler's messages with the shader name.
    bool Create(const std::string& name, const std::string& vertex, const std::string& fragment);
    // The same, through the driver's program binaries kept in the cache
    // (keyed by the driver's vendor, renderer and version strings and the
    // sources): a binary the driver refuses is linked again from source.
    bool Create(const std::string& name, const std::string& vertex, const std::string& fragment,
                const BakeCache& cache);
    void Destroy();
    bool IsValid() const { return id != 0; }
    unsigned Id() const { return id; }
    int Location(const char* uniform) const;
    const std::vector<GlUniform>& Uniforms() const { return uniforms; }

private:
    void ReadUniforms();

    unsigned id = 0;
    std::vector<GlUniform> uniforms;
};

class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture() { Destroy(); }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GlTexture(GlTexture&& other) noexcept { *this = std::move(other); }
    GlTexture& operator=(GlTexture&& other) noexcept;

    // R8 textures read as (1, 1, 1, value) so a glyph atlas tints like a sprite.
    bool Create(glm::ivec2 size, TextureFormat format, TextureFilter filter, TextureWrap wrap,
                const uint8_t* pixels);
    void Upload(const uint8_t* pixels);
    void Destroy();
    bool IsValid() const { return id != 0; }
    unsigned Id() const { return id; }
    glm::ivec2 Size() const { return size; }

private:
    unsigned id = 0;
    glm::ivec2 size{0};
    TextureFormat format = TextureFormat::RGBA8;
};

// An RGBA8 color texture (bilinear, clamped) with a framebuffer, and a
// depth texture when asked.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget() { Destroy(); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    GlRenderTarget(GlRenderTarget&& other) noexcept { *this = std::move(other); }
    GlRenderTarget& operator=(GlRenderTarget&& other) noexcept;

    bool Create(glm::ivec2 size, bool depth);
    // Multisampled color and depth renderbuffers (no texture): draw here,
    // then resolve into a plain target with a framebuffer blit.
    bool CreateMultisampled(glm::ivec2 size, int samples);
    void Destroy();
    bool IsValid() const { return framebuffer != 0; }
    unsigned Framebuffer() const { return framebuffer; }
    unsigned ColorTexture() const { return color; }
    glm::ivec2 Size() const { return size; }
    bool HasDepth() const { return depth != 0 || depthTexture != 0; }
    // The depth as a texture (plain targets made with depth; 0 otherwise).
    unsigned DepthTexture() const { return depthTexture; }

private:
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0; // a renderbuffer (multisampled targets)
    unsigned depthTexture = 0;
    unsigned colorBuffer = 0;
    glm::ivec2 size{0};
};

// Vertex array with its buffers, laid out as Vertex (locations 0..3).
class GlVertexArray {
public:
    GlVertexArray() = default;
    ~GlVertexArray() { Destroy(); }
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;
    GlVertexArray(GlVertexArray&& other) noexcept { *this = std::move(other); }
    GlVertexArray& operator=(GlVertexArray&& other) noexcept;

    // With an instance buffer, locations 4..7 read one model matrix per
    // instance from it.
    bool Create(bool indexed, unsigned instanceBuffer = 0);
    void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                bool stream);
    void Destroy();
    bool IsValid() const { return vao != 0; }
    void Draw() const; // the whole upload
    void DrawInstanced(int instances) const;
    size_t Count() const { return count; }

private:
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    size_t count = 0;
    size_t vertexCapacity = 0;
};

} // namespace pombel
