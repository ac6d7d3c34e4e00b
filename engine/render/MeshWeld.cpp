/*
 * Rebuilds a triangle mesh with shared vertices, keeping the order of its corners. Each corner
 * looks up a matching vertex already written and adds itself only when there is none; the first
 * two corners of a triangle ignore the normal, the third must match in full. For a quad made of a,
 * b, c and a, c, d, six vertices become four.
 */
#include "engine/render/MeshWeld.h"

#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace pombel {

namespace {

// Exact bit patterns: welding must never move a vertex.
using Key = std::array<uint32_t, 12>;

struct KeyHash {
    size_t operator()(const Key& key) const {
        // A collision costs time only, as the map still compares whole keys.
        uint64_t h = 1469598103934665603ull;
        for (uint32_t word : key)
            h = (h ^ word) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

Key MakeKey(const Vertex& v, bool withNormal) {
    const float values[12] = {v.position.x,
                              v.position.y,
                              v.position.z,
                              withNormal ? v.normal.x : 0.0f,
                              withNormal ? v.normal.y : 0.0f,
                              withNormal ? v.normal.z : 0.0f,
                              v.color.r,
                              v.color.g,
                              v.color.b,
                              v.color.a,
                              v.uv.x,
                              v.uv.y};
    Key key;
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = std::bit_cast<uint32_t>(values[i]);
    return key;
}

} // namespace

WeldedMesh WeldForFlatShading(const Mesh& mesh) {
    WeldedMesh out;
    const std::vector<Vertex>& source = mesh.Vertices();
    const std::vector<uint32_t>& indices = mesh.Indices();
    out.indices.reserve(indices.size());
    std::unordered_map<Key, uint32_t, KeyHash> exact;  // everything equal
    std::unordered_map<Key, uint32_t, KeyHash> nearly; // all but the normal
    const auto add = [&](const Vertex& v) {
        const auto index = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(v);
        exact.emplace(MakeKey(v, true), index);
        // emplace keeps the first vertex under a key; later ones that differ only in their normal
        // stay reachable through exact.
        nearly.emplace(MakeKey(v, false), index);
        return index;
    };
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (size_t corner = 0; corner < 3; ++corner) {
            const uint32_t i = indices[t + corner];
            if (i >= source.size()) {
                // A bad index gets a default vertex instead of being skipped, so later triangles
                // keep their place in the index list.
                out.indices.push_back(add(Vertex{}));
                continue;
            }
            const Vertex& v = source[i];
            const bool last = corner == 2;
            auto& map = last ? exact : nearly;
            const auto found = map.find(MakeKey(v, last));
            out.indices.push_back(found != map.end() ? found->second : add(v));
        }
    }
    return out;
}

} // namespace pombel
