#pragma once

#include <string>

#include "engine/render/CustomRenderPassFeature.h"
#include "engine/render/FrameScene.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel::test {

// An overlay triangle whose shader reads the blur levels whose bits are set
// in `levels` (and draws nothing visible): the blur chain makes only levels
// something reads, so tests and the render bench pay for exactly these.
inline VertexBatch BlurReader(unsigned levels) {
    std::string uniforms, reads = "vec4 sum = vec4(0.0);\n";
    for (int i = 0; i < CustomRenderPassFeature::Levels; ++i) {
        if ((levels & (1u << i)) == 0) continue;
        const std::string global = CustomRenderPassFeature::CustomRenderPass::GlobalName(i);
        uniforms += "uniform sampler2D " + global + ";\n";
        reads += "sum += texture(" + global + ", vec2(0.5));\n";
    }
    const std::string name = "Test/ReadsBlurLevels" + std::to_string(levels);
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
