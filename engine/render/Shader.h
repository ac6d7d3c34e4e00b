#pragma once

#include <cstdint>
#include <string>

namespace pombel {

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };
enum class CullMode { Back, Front, Off };

// Draw order buckets: opaque geometry first, then transparents back to front,
// then the screen overlay.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    int queue = RenderQueue::Geometry;
};

// GLSL 3.30 bodies; the device puts the common header (version, standard
// uniforms, vertex inputs, fog and lighting helpers) in front. See
// BuiltinShaders.h for the names a shader can use.
struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    RenderState state;
};

// A named shader. Materials point at it; the device compiles it on first use
// and again when its version changes.
class Shader {
public:
    explicit Shader(ShaderSource source) : source(std::move(source)) {}

    const std::string& Name() const { return source.name; }
    const ShaderSource& Source() const { return source; }
    const RenderState& State() const { return source.state; }
    uint64_t Version() const { return version; }

private:
    friend class ShaderLibrary;
    ShaderSource source;
    uint64_t version = 1;
};

} // namespace pombel
