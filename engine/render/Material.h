#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/MaterialProperty.h"
#include "engine/render/Shader.h"

namespace pombel {

// A shader plus named floats, colors, vectors and textures. Renderers share
// materials through shared_ptr: changing a property of a shared material
// changes every renderer that uses it (a font material's "_OutlineWidth",
// the coin counters' color). Names match the shader's uniforms; a uniform
// the material does not set falls back to the global of that name.
class Material {
public:
    explicit Material(Shader* shader, std::string name = {});
    // By shader name; an unknown name logs an error and gives the magenta
    // "Hidden/Missing" shader so the mistake shows on screen.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name; }
    Shader* GetShader() const { return shader; }
    void SetShader(Shader* value) { shader = value; }

    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, const glm::vec4& value);
    void SetVector(std::string_view property, const glm::vec4& value);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    bool Has(std::string_view property) const { return Find(property) != nullptr; }
    // Reads give `fallback` when the property is unset.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    glm::vec4 GetColor(std::string_view property,
                       const glm::vec4& fallback = glm::vec4(1.0f)) const;
    glm::vec4 GetVector(std::string_view property,
                        const glm::vec4& fallback = glm::vec4(0.0f)) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;

    const MaterialProperty* Find(std::string_view property) const;
    const PropertyMap& Properties() const { return properties; }

    // Draw order and state come from the shader unless set here.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue = queue; }
    RenderState State() const;
    void SetRenderState(const RenderState& state) { stateOverride = state; }

private:
    MaterialProperty& Slot(std::string_view property, MaterialProperty::Kind kind);

    Shader* shader;
    std::string name;
    PropertyMap properties;
    std::optional<int> renderQueue;
    std::optional<RenderState> stateOverride;
};

} // namespace pombel
