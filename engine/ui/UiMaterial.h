#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace pombel {

// Shader names the interface asks the renderer for.
namespace UiShaders {
inline constexpr std::string_view Default = "UI/Image";       // texture x vertex color
inline constexpr std::string_view Greyscale = "UI/Greyscale"; // luminance of the above
inline constexpr std::string_view SdfText = "UI/SdfText";     // signed-distance glyphs
// The blurred picture behind the widget ("_GrabBlurTexture_3") under its
// color, mixed by "_Tint" (0 all backdrop, 1 all color), in its picture's shape.
inline constexpr std::string_view FrostedPanel = "UI/FrostedPanel";
// A blur layer: "_FrostIntensity" from 0 (nothing) to 1 (the most blurred
// level, opaque) over the widget's shape.
inline constexpr std::string_view FrostedBlur = "UI/FrostedBlur";
} // namespace UiShaders

// A named shader with float and color properties, shared by pointer: every
// widget that holds the same material sees a change at once (the round timer
// turns the font's outline off for every text drawn with it). Deliberately
// minimal; the renderer may later swap in its own material type.
class UiMaterial {
public:
    static constexpr std::string_view OutlineWidth = "_OutlineWidth"; // 0..1 of the SDF spread
    static constexpr std::string_view OutlineColor = "_OutlineColor";
    static constexpr std::string_view Tint = "_Tint";
    static constexpr std::string_view FrostIntensity = "_FrostIntensity";

    UiMaterial(std::string name, std::string_view shader);
    static std::shared_ptr<UiMaterial> Create(std::string name,
                                              std::string_view shader = UiShaders::Default);
    // An independent copy (for a text that needs its own look).
    std::shared_ptr<UiMaterial> Clone(std::string newName) const;

    const std::string& Name() const { return name; }
    const std::string& Shader() const { return shader; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback = glm::vec4(0)) const;
    bool HasColor(std::string_view property) const;

    const std::vector<std::pair<std::string, float>>& Floats() const { return floats; }
    const std::vector<std::pair<std::string, glm::vec4>>& Colors() const { return colors; }
    // Rises with every property change, so a renderer can cache uniforms.
    uint64_t Revision() const { return revision; }

private:
    std::string name;
    std::string shader;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, glm::vec4>> colors;
    uint64_t revision = 0;
};

} // namespace pombel
