/*
 * Keeps one process-wide list of shaders, filled from the built-in sources on first use and
 * searched in order by exact name. Each shader sits in its own allocation, so pointers from
 * Register() and Find() stay good while the list grows.
 */
#include "engine/render/ShaderLibrary.h"

#include "engine/render/BuiltinShaders.h"

namespace pombel {

std::vector<std::unique_ptr<Shader>>& ShaderLibrary::Shaders() {
    static std::vector<std::unique_ptr<Shader>> shaders = [] {
        std::vector<std::unique_ptr<Shader>> made;
        for (ShaderSource& s : BuiltinShaderSources())
            made.push_back(std::make_unique<Shader>(std::move(s)));
        return made;
    }();
    return shaders;
}

Shader& ShaderLibrary::Register(ShaderSource source) {
    for (auto& s : Shaders()) {
        if (s->Name() == source.name) {
            // The object stays and its version rises, which tells the device to compile again.
            s->source = std::move(source);
            ++s->version;
            return *s;
        }
    }
    Shaders().push_back(std::make_unique<Shader>(std::move(source)));
    return *Shaders().back();
}

Shader* ShaderLibrary::Find(std::string_view name) {
    for (auto& s : Shaders()) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

std::vector<std::string> ShaderLibrary::Names() {
    std::vector<std::string> names;
    for (auto& s : Shaders())
        names.push_back(s->Name());
    return names;
}

} // namespace pombel
