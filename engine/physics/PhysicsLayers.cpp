/*
 * Keeps the layer names and a symmetric bit matrix in which bit b of row a says whether layers a
 * and b meet. An empty string marks a free index, so empty names are refused. Each accepted pair
 * setting raises the version, by which PhysicsWorld knows that its contacts need refiltering.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace pombel {

LayerMask LayerMask::Of(int layer) {
    // The index is tested before the shift because shifting a 32-bit value by a negative count or
    // by 32 and more is undefined.
    if (!PhysicsLayers::IsValid(layer)) return None();
    return {1u << layer};
}

bool LayerMask::Contains(int layer) const {
    return PhysicsLayers::IsValid(layer) && (bits & (1u << layer)) != 0;
}

PhysicsLayers::PhysicsLayers() {
    names[DefaultLayer] = DefaultName;
    matrix.fill(0xffffffffu);
}

int PhysicsLayers::Define(std::string_view name) {
    if (name.empty()) {
        Log::Error("Physics layer names cannot be empty");
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    for (int i = 0; i < MaxLayers; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Error("No free physics layer for \"{}\" (all {} are named)", name, MaxLayers);
    return -1;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < MaxLayers; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) const {
    return IsValid(layer) ? names[layer] : std::string();
}

LayerMask PhysicsLayers::Mask(std::initializer_list<std::string_view> layerNames) const {
    // Starts empty, so a list with no known name gives a mask that contains no layer.
    LayerMask mask;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Unknown physics layer \"{}\" left out of a layer mask", name);
            continue;
        }
        mask.bits |= 1u << layer;
    }
    return mask;
}

void PhysicsLayers::SetCollision(int layerA, int layerB, bool meet) {
    if (!IsValid(layerA) || !IsValid(layerB)) {
        Log::Error("Physics layer pair ({}, {}) is out of range", layerA, layerB);
        return;
    }
    // Collides reads one row only, so both rows must agree: for layers 2 and 5, row 2 changes bit
    // value 32 and row 5 changes bit value 4.
    const uint32_t bitA = 1u << layerA;
    const uint32_t bitB = 1u << layerB;
    if (meet) {
        matrix[layerA] |= bitB;
        matrix[layerB] |= bitA;
    } else {
        matrix[layerA] &= ~bitB;
        matrix[layerB] &= ~bitA;
    }
    ++version;
}

void PhysicsLayers::SetCollision(std::string_view layerA, std::string_view layerB, bool meet) {
    const int a = NameToLayer(layerA);
    const int b = NameToLayer(layerB);
    if (a < 0 || b < 0) {
        Log::Error("Unknown physics layer in pair (\"{}\", \"{}\")", layerA, layerB);
        return;
    }
    SetCollision(a, b, meet);
}

bool PhysicsLayers::Collides(int layerA, int layerB) const {
    if (!IsValid(layerA) || !IsValid(layerB)) return false;
    return (matrix[layerA] & (1u << layerB)) != 0;
}

} // namespace pombel
