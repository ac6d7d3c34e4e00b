#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pombel {

// A set of physics layers, one bit per layer index.
struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xffffffffu}; }
    static constexpr LayerMask None() { return {0}; }
    static LayerMask Of(int layer);

    bool Contains(int layer) const;
    LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    bool operator==(const LayerMask&) const = default;
};

// The named physics layers of one world and the matrix of which layer
// pairs meet (solid contacts and triggers alike). Layer 0 is "Default";
// every pair meets until told otherwise. A scene object's layer is the
// index it carries (SceneObject::Layer()).
class PhysicsLayers {
public:
    static constexpr int MaxLayers = 32;
    static constexpr int DefaultLayer = 0;
    static constexpr const char* DefaultName = "Default";

    PhysicsLayers();

    // Gives `name` the lowest free index and returns it; a name already
    // defined keeps its index. -1 (and an error) when all indices are taken
    // or the name is empty.
    int Define(std::string_view name);
    // -1 for a name that is not defined.
    int NameToLayer(std::string_view name) const;
    // Empty for an index that has no name.
    std::string LayerToName(int layer) const;
    // The layers named; unknown names are skipped with a warning.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    void SetCollision(int layerA, int layerB, bool meet);
    void SetCollision(std::string_view layerA, std::string_view layerB, bool meet);
    bool Collides(int layerA, int layerB) const;

    // Rises whenever the matrix changes, so the world can refilter contacts.
    uint64_t Version() const { return version; }

    static bool IsValid(int layer) { return layer >= 0 && layer < MaxLayers; }

private:
    std::array<std::string, MaxLayers> names;
    std::array<uint32_t, MaxLayers> matrix;
    uint64_t version = 0;
};

} // namespace pombel
