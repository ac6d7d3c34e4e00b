#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace pombel {

// Shaders by name for the whole process (shaders are assets, like fonts).
// The engine's built-ins are there from the start; the interface and the
// game register their own ("UI/SDFText", "Hidden/SeparableGlassBlur").
// Main thread only.
class ShaderLibrary {
public:
    // Registering a known name replaces its source in place, so materials
    // holding it pick up the new one.
    static Shader& Register(ShaderSource source);
    // Null when no shader has that name (no log: callers report their own).
    static Shader* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static std::vector<std::unique_ptr<Shader>>& Shaders();
};

} // namespace pombel
