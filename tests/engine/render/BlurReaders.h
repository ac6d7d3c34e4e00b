#pragma once

#include <memory>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "engine/render/FrameScene.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel::test {

// An overlay triangle whose shader reads the blur levels whose bits are set
// in `levels` (and draws nothing visible): the blur chain makes only levels
// something reads.
inline VertexBatch BlurReader(unsigned levels) {
    std::string uniforms, reads = "vec4 sum = vec4(0.0);\n";
    for (int i = 0; i < 4; ++i) {
        if ((levels & (1u << i)) == 0) continue;
        uniforms += fmt::format("uniform sampler2D _GrabBlurTexture_{};\n", i);
        reads += fmt::format("sum += texture(_GrabBlurTexture_{}, vec2(0.5));\n", i);
    }
    const std::string name = fmt::format("Test/ReadsBlurLevels{}", levels);
    ShaderLibrary::Register(
        {name,
         "void main() { gl_Position = vec4(aPosition, 1.0); }",
         uniforms + "out vec4 fragColor;\nvoid main() {\n" + reads + "fragColor = sum * 0.0;\n}\n",
         {}});
    VertexBatch batch;
    batch.material = Material::Create(name);
    batch.vertices.resize(3);
    return batch;
}

} // namespace pombel::test
