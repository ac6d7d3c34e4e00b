/*
 * Keeps a material's float and color properties in two short lists of name and value pairs,
 * searched from the front by name. Setters overwrite the entry they find or append a new one, then
 * raise the revision; getters add nothing and return the caller's fallback for a name that was not
 * set.
 */
#include "engine/ui/UiMaterial.h"

#include <algorithm>

namespace pombel {

namespace {

// T deduces as const or not from the caller, so setters get an iterator they can write through and
// getters a read-only one.
template <typename T> auto FindProperty(T& list, std::string_view property) {
    return std::find_if(list.begin(), list.end(),
                        [property](const auto& entry) { return entry.first == property; });
}

} // namespace

UiMaterial::UiMaterial(std::string name, std::string_view shader)
    : name(std::move(name)), shader(shader) {}

std::shared_ptr<UiMaterial> UiMaterial::Create(std::string name, std::string_view shader) {
    return std::make_shared<UiMaterial>(std::move(name), shader);
}

std::shared_ptr<UiMaterial> UiMaterial::Clone(std::string newName) const {
    auto copy = std::make_shared<UiMaterial>(*this);
    copy->name = std::move(newName);
    // The copy has its own property lists and counts from 0 again, so revisions are only
    // comparable within one material object.
    copy->revision = 0;
    return copy;
}

void UiMaterial::SetFloat(std::string_view property, float value) {
    auto it = FindProperty(floats, property);
    if (it == floats.end()) {
        floats.emplace_back(std::string(property), value);
    } else {
        it->second = value;
    }
    // Rises even when the new value equals the old one.
    ++revision;
}

float UiMaterial::GetFloat(std::string_view property, float fallback) const {
    auto it = FindProperty(floats, property);
    return it == floats.end() ? fallback : it->second;
}

bool UiMaterial::HasFloat(std::string_view property) const {
    return FindProperty(floats, property) != floats.end();
}

void UiMaterial::SetColor(std::string_view property, const glm::vec4& value) {
    auto it = FindProperty(colors, property);
    if (it == colors.end()) {
        colors.emplace_back(std::string(property), value);
    } else {
        it->second = value;
    }
    ++revision;
}

glm::vec4 UiMaterial::GetColor(std::string_view property, const glm::vec4& fallback) const {
    auto it = FindProperty(colors, property);
    return it == colors.end() ? fallback : it->second;
}

bool UiMaterial::HasColor(std::string_view property) const {
    return FindProperty(colors, property) != colors.end();
}

} // namespace pombel
