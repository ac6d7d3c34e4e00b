#pragma once

#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/MaterialProperty.h"

namespace pombel {

// Shader inputs by name for every material at once ("_GrabBlurTexture_0",
// "offsets"). One set per renderer; command lists write into it.
class ShaderGlobals {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // A render target's texture as the device knows it.
    void SetDeviceTexture(std::string_view name, uint64_t handle, glm::ivec2 size);

    const MaterialProperty* Find(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void Clear() { properties.clear(); }

private:
    MaterialProperty& Slot(std::string_view name, MaterialProperty::Kind kind);
    PropertyMap properties;
};

} // namespace pombel
