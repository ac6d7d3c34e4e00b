#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace pombel {

class BakeCache;
class BakeKey;
class Texture;
struct SpriteStyle;

// Painted pictures kept in the bake cache, one entry "sprite-<hash of the
// name>" each: size, format, filter, wrap and the pixels as painted. The key
// hashes the name, what the painter reads besides its code (`inputs`: sizes,
// radii, colors, data) and the program's build (ProgramBuild), since the
// shapes themselves are code all over the game. A picture whose painter
// states no inputs, or a program without a build id, is painted every time.
class SpriteBake {
public:
    static constexpr uint32_t BakeVersion = 1;
    static constexpr const char* EntryKind = "sprite";

    using Painter = std::function<std::shared_ptr<Texture>()>;

    // A painter's inputs: adds a style's colors and outline to `key`.
    static BakeKey& AddStyle(BakeKey& key, const SpriteStyle& style);
    static BakeKey& AddColor(BakeKey& key, const glm::vec4& color);

    // Nothing when the picture may not be kept.
    static std::optional<uint64_t> Key(std::string_view name, std::optional<uint64_t> inputs);
    // The kept picture, or null when it is absent, stale or damaged.
    static std::shared_ptr<Texture> Read(const BakeCache& cache, std::string_view name,
                                         uint64_t key);
    static bool Write(const BakeCache& cache, std::string_view name, uint64_t key,
                      const Texture& picture);
    // Read back when kept, else painted (and kept when it may be). Safe on
    // any thread when `paint` is.
    static std::shared_ptr<Texture> ReadOrPaint(const BakeCache& cache, std::string_view name,
                                                std::optional<uint64_t> inputs,
                                                const Painter& paint);
};

} // namespace pombel
