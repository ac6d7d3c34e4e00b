/*
 * Keeps painted pictures in the cache, so that a painter runs only when no matching entry can be
 * read. A lookup forms a key, tries the entry stored under the picture's name, and falls back to
 * painting and storing the result. Without a key both the reading and the storing are skipped.
 * Reading and writing share one byte layout, so a change to either must be matched in the other
 * and needs a new bake version.
 */
#include "engine/uirender/SpriteBake.h"

#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/BakeReader.h"
#include "engine/resources/BakeWriter.h"
#include "engine/resources/ProgramBuild.h"
#include "engine/uirender/SpritePainter.h"

namespace pombel {

namespace {

// Bounds what a damaged header can ask for: 16384 x 16384 x 4 channels is 1 GiB, far from
// overflowing the 64-bit product.
constexpr int MaxSide = 16384;

// The key is not part of the entry's name, so a picture has one entry name whatever its inputs.
std::string EntryName(std::string_view name) {
    return BakeCache::EntryName(SpriteBake::EntryKind, name);
}

} // namespace

BakeKey& SpriteBake::AddColor(BakeKey& key, const glm::vec4& color) {
    return key.AddNumber(color.r).AddNumber(color.g).AddNumber(color.b).AddNumber(color.a);
}

BakeKey& SpriteBake::AddStyle(BakeKey& key, const SpriteStyle& style) {
    AddColor(key, style.fill);
    AddColor(key, style.outline);
    return key.AddNumber(style.outlineWidth);
}

std::optional<uint64_t> SpriteBake::Key(std::string_view name, std::optional<uint64_t> inputs) {
    const std::optional<uint64_t> build = ProgramBuild::Id();
    if (!inputs || !build) return std::nullopt;
    return BakeKey(BakeVersion).Add(name).AddNumber(*inputs).AddNumber(*build).Value();
}

std::shared_ptr<Texture> SpriteBake::Read(const BakeCache& cache, std::string_view name,
                                          uint64_t key) {
    const std::optional<BakeCache::Entry> entry = cache.Read(EntryName(name), BakeVersion, key);
    if (!entry) return nullptr;
    BakeReader in(entry->Payload());
    int32_t width = 0, height = 0;
    uint8_t format = 0, filter = 0, wrap = 0;
    in.Get(width);
    in.Get(height);
    in.Get(format);
    in.Get(filter);
    in.Get(wrap);
    // Checked before the casts below, so that no enum takes a value past the last one known here
    // and no side is zero or negative.
    const bool known = width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
                       format <= static_cast<uint8_t>(TextureFormat::RGBA8) &&
                       filter <= static_cast<uint8_t>(TextureFilter::Bilinear) &&
                       wrap <= static_cast<uint8_t>(TextureWrap::Repeat);
    if (in.Failed() || !known) return nullptr;
    const auto textureFormat = static_cast<TextureFormat>(format);
    const size_t channels = textureFormat == TextureFormat::R8 ? 1 : 4;
    std::vector<uint8_t> pixels;
    const uint64_t expected =
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * channels;
    // The pixel bytes must fill the picture exactly and end the payload: a 4 x 2 RGBA8 picture
    // needs 32 bytes, no fewer and no more.
    if (!in.GetArray(pixels, expected) || pixels.size() != expected || !in.AtEnd()) return nullptr;
    auto picture = Texture::Create({width, height}, textureFormat, std::move(pixels));
    picture->filter = static_cast<TextureFilter>(filter);
    picture->wrap = static_cast<TextureWrap>(wrap);
    return picture;
}

bool SpriteBake::Write(const BakeCache& cache, std::string_view name, uint64_t key,
                       const Texture& picture) {
    if (picture.IsRenderTarget()) return false; // its picture lives on the device
    BakeWriter out;
    // The five header values take 11 bytes; the rest of the 32 is headroom.
    out.Reserve(picture.Pixels().size() + 32);
    out.Put(static_cast<int32_t>(picture.Size().x));
    out.Put(static_cast<int32_t>(picture.Size().y));
    out.Put(static_cast<uint8_t>(picture.Format()));
    out.Put(static_cast<uint8_t>(picture.filter));
    out.Put(static_cast<uint8_t>(picture.wrap));
    out.PutArray(std::span<const uint8_t>(picture.Pixels()));
    return cache.Write(EntryName(name), BakeVersion, key, out.Bytes());
}

std::shared_ptr<Texture> SpriteBake::ReadOrPaint(const BakeCache& cache, std::string_view name,
                                                 std::optional<uint64_t> inputs,
                                                 const Painter& paint) {
    const std::optional<uint64_t> key = cache.IsEnabled() ? Key(name, inputs) : std::nullopt;
    if (key) {
        if (auto kept = Read(cache, name, *key)) return kept;
    }
    std::shared_ptr<Texture> picture = paint();
    // A failed write is ignored: the caller still gets the picture, and a later call can paint it
    // again.
    if (key && picture) Write(cache, name, *key, *picture);
    return picture;
}

} // namespace pombel
