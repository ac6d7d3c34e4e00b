/*
 * Stores named shader properties, each tagged with the kind last set, next to a shader pointer.
 * Setters go through Slot, which creates or retags an entry; getters go through Find and give the
 * fallback when the name is absent or the kind differs. Queue and render state come from the
 * material's own override first, then the shader, then a default.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel {

Material::Material(Shader* shader, std::string name) : shader(shader), name(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    Shader* shader = ShaderLibrary::Find(shaderName);
    if (!shader) {
        Log::Error("Material: no shader named \"{}\"", shaderName);
        shader = ShaderLibrary::Find(BuiltinShader::Missing);
    }
    return std::make_shared<Material>(shader, std::move(name));
}

// Property values become independent of the source, while the shader and the textures are shared
// with it.
std::shared_ptr<Material> Material::Clone() const {
    return std::make_shared<Material>(*this);
}

MaterialProperty& Material::Slot(std::string_view property, MaterialProperty::Kind kind) {
    auto it = properties.find(property);
    if (it == properties.end())
        it = properties.emplace(std::string(property), MaterialProperty{}).first;
    // The last setter decides the kind: after SetFloat and then SetColor on one name, GetFloat
    // returns its fallback. A texture set earlier stays referenced by the entry even when the kind
    // changes.
    it->second.kind = kind;
    return it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    // A float lives in x, so 0.5 is stored as (0.5, 0, 0, 0) and GetFloat reads x back.
    Slot(property, MaterialProperty::Kind::Float).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}
void Material::SetColor(std::string_view property, const glm::vec4& value) {
    Slot(property, MaterialProperty::Kind::Color).value = value;
}
void Material::SetVector(std::string_view property, const glm::vec4& value) {
    Slot(property, MaterialProperty::Kind::Vector).value = value;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property, MaterialProperty::Kind::Texture).texture = std::move(texture);
}

const MaterialProperty* Material::Find(std::string_view property) const {
    const auto it = properties.find(property);
    return it == properties.end() ? nullptr : &it->second;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Float ? p->value.x : fallback;
}
glm::vec4 Material::GetColor(std::string_view property, const glm::vec4& fallback) const {
    const MaterialProperty* p = Find(property);
    // Color and vector share the same storage but not the same kind, so a value set with SetVector
    // is not found here.
    return p && p->kind == MaterialProperty::Kind::Color ? p->value : fallback;
}
glm::vec4 Material::GetVector(std::string_view property, const glm::vec4& fallback) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Vector ? p->value : fallback;
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Texture ? p->texture : nullptr;
}

int Material::RenderQueue() const {
    // Independent of the state override: a queue inside stateOverride has no effect on this
    // result, and renderQueue does not alter what State returns.
    if (renderQueue) return *renderQueue;
    return shader ? shader->State().queue : RenderQueue::Geometry;
}

RenderState Material::State() const {
    if (stateOverride) return *stateOverride;
    return shader ? shader->State() : RenderState{};
}

} // namespace pombel
