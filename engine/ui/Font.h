#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiMaterial.h"

namespace pombel {

class BakeCache;

struct FontSettings {
    float bakeEmSize = 48.0f;  // em size of the glyphs in the atlas, in atlas pixels
    int sdfPadding = 8;        // distance field reach around each glyph, in atlas pixels
    uint8_t onEdgeValue = 128; // atlas value on the outline; larger is inside
    int atlasWidth = 1024;
    int atlasHeight = 512;
    int maxAtlasHeight = 4096;
    // Printable ASCII is baked at load so the first frames do not stall;
    // the rest of Latin-1 and everything else is baked on first use.
    bool prebakeAscii = true;
    bool prebakeLatin1 = false;
};

// One glyph as baked into the atlas. Lengths are atlas pixels at the bake
// em size; scale by fontSize / BakeEmSize() to lay out.
struct FontGlyph {
    int glyphIndex = 0;
    float advance = 0.0f;
    glm::vec2 bearing{0.0f};  // bitmap's bottom-left from the pen on the baseline, y up
    glm::ivec2 size{0};       // bitmap size, distance-field padding included
    glm::ivec2 atlasPlace{0}; // bitmap's top-left pixel in the atlas
    bool inAtlas = false;     // false for blank glyphs (space) or a full atlas
};

// A TrueType font turned into signed-distance-field glyphs on demand. Load
// never fails hard: a missing or unreadable file logs an error naming the
// path and gives a font that is not valid and draws nothing.
//
// The glyphs baked at load are a pure function of the font file and the
// settings: with a bake cache, a later start reads the atlas back instead of
// baking it again, and a cold start bakes them on a few threads. Either way
// the atlas and the glyphs are the same, byte for byte.
class Font {
public:
    // Bump when baking or the cached layout changes: older entries are then
    // quietly baked again.
    static constexpr uint32_t BakeVersion = 1;
    static constexpr size_t MaxFileBytes = size_t{64} << 20;

    static std::shared_ptr<Font> Load(const std::filesystem::path& path,
                                      const FontSettings& settings = {});
    static std::shared_ptr<Font> Load(const std::filesystem::path& path,
                                      const FontSettings& settings, const BakeCache& cache);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return valid; }
    const std::string& Error() const { return error; }
    const std::filesystem::path& Path() const { return path; }
    const FontSettings& Settings() const { return settings; }

    // Whether the font itself maps the code point to a glyph (no fallback
    // fonts, nothing baked).
    bool HasGlyph(char32_t codepoint) const;
    // The glyph drawn for a code point (the font's missing-glyph shape when it
    // has none); baked into the atlas on first use. Null for an invalid font.
    const FontGlyph* GetGlyph(char32_t codepoint);
    // Extra advance between two code points, in atlas pixels.
    float Kerning(char32_t left, char32_t right) const;
    float Kerning(const FontGlyph& left, const FontGlyph& right) const;

    float BakeEmSize() const { return settings.bakeEmSize; }
    // Vertical metrics in atlas pixels at the bake em size; descent is negative.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineGap() const { return lineGap; }
    float LineHeight() const { return ascent - descent + lineGap; }
    // How many atlas values one atlas pixel of distance spans (for the shader).
    float PixelDistanceScale() const;

    const FontAtlas& Atlas() const { return atlas; }
    // The font's shared material (shader UI/SdfText, "_OutlineWidth" 0).
    const std::shared_ptr<UiMaterial>& Material() const { return material; }

private:
    Font(std::filesystem::path path, const FontSettings& settings);
    struct GlyphBitmap;
    bool Open();
    std::vector<char32_t> PrebakeCodepoints() const;
    uint64_t BakeKeyValue() const;
    std::string BakeEntryName() const;
    void BakeAll(const std::vector<char32_t>& codepoints);
    GlyphBitmap Render(int glyphIndex) const;
    const FontGlyph& Place(int glyphIndex, GlyphBitmap bitmap);
    const FontGlyph& Bake(int glyphIndex);
    std::vector<uint8_t> SaveBaked() const;
    bool RestoreBaked(std::span<const uint8_t> payload);

    struct Face;
    std::filesystem::path path;
    FontSettings settings;
    std::unique_ptr<Face> face;
    bool valid = false;
    std::string error;
    float scale = 0.0f; // font units to atlas pixels
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    FontAtlas atlas;
    std::shared_ptr<UiMaterial> material;
    std::unordered_map<char32_t, int> glyphIndexByCodepoint;
    std::unordered_map<int, FontGlyph> glyphs;
    bool atlasFullReported = false;
};

} // namespace pombel
