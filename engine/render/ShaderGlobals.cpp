/*
 * Stores shader inputs by name in one property map and reads them back. The setters go through
 * Slot(), which finds or creates the entry, empties it and tags it with a kind, then fill in their
 * own fields. Readers go through Find(), and the typed getters return their fallback when the name
 * is missing or its kind doesn't fit.
 */
#include "engine/render/ShaderGlobals.h"

#include "engine/render/Texture.h"

namespace pombel {

MaterialProperty& ShaderGlobals::Slot(std::string_view name, MaterialProperty::Kind kind) {
    auto it = properties.find(name);
    if (it == properties.end())
        it = properties.emplace(std::string(name), MaterialProperty{}).first;
    // Resetting first keeps a name that changes from texture to float from holding on to the old
    // texture, handle or size.
    it->second = MaterialProperty{};
    it->second.kind = kind;
    return it->second;
}

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    Slot(name, MaterialProperty::Kind::Float).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}
void ShaderGlobals::SetVector(std::string_view name, const glm::vec4& value) {
    Slot(name, MaterialProperty::Kind::Vector).value = value;
}
void ShaderGlobals::SetColor(std::string_view name, const glm::vec4& value) {
    Slot(name, MaterialProperty::Kind::Color).value = value;
}
void ShaderGlobals::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    MaterialProperty& p = Slot(name, MaterialProperty::Kind::Texture);
    // A null texture still makes a Texture entry, with the size left at its default.
    if (texture) p.textureSize = texture->Size();
    p.texture = std::move(texture);
}
void ShaderGlobals::SetDeviceTexture(std::string_view name, uint64_t handle, glm::ivec2 size) {
    MaterialProperty& p = Slot(name, MaterialProperty::Kind::Texture);
    p.deviceTexture = handle;
    p.textureSize = size;
}

const MaterialProperty* ShaderGlobals::Find(std::string_view name) const {
    const auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

float ShaderGlobals::GetFloat(std::string_view name, float fallback) const {
    const MaterialProperty* p = Find(name);
    return p && p->kind == MaterialProperty::Kind::Float ? p->value.x : fallback;
}

glm::vec4 ShaderGlobals::GetVector(std::string_view name, const glm::vec4& fallback) const {
    const MaterialProperty* p = Find(name);
    // Float and color entries pass too: a float set to 2 reads as (2, 0, 0, 0).
    return p && p->kind != MaterialProperty::Kind::Texture ? p->value : fallback;
}

} // namespace pombel
