#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

// Static linkage keeps this copy of stb_truetype private to the font, so no
// other module's copy can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace pombel {

namespace {

constexpr char32_t FirstPrintableAscii = 0x20;
constexpr char32_t LastPrintableAscii = 0x7E;
constexpr char32_t FirstLatin1 = 0xA0;
constexpr char32_t LastLatin1 = 0xFF;
constexpr size_t SmallestFontFile = 12; // the offset table alone

} // namespace

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font(std::filesystem::path path, const FontSettings& settings)
    : path(std::move(path)), settings(settings), face(std::make_unique<Face>()),
      atlas(settings.atlasWidth, settings.atlasHeight, settings.maxAtlasHeight),
      material(UiMaterial::Create("Font " + this->path.filename().string(), UiShaders::SdfText)) {
    material->SetFloat(UiMaterial::OutlineWidth, 0.0f);
    material->SetColour(UiMaterial::OutlineColour, glm::vec4(0, 0, 0, 1));
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, const FontSettings& settings) {
    std::shared_ptr<Font> font(new Font(path, settings));
    if (!font->Open()) {
        Log::Error(font->error);
        return font;
    }
    font->valid = true;
    if (settings.prebakeAscii) {
        for (char32_t c = FirstPrintableAscii; c <= LastPrintableAscii; ++c)
            font->GetGlyph(c);
    }
    if (settings.prebakeLatin1) {
        for (char32_t c = FirstLatin1; c <= LastLatin1; ++c) {
            if (font->HasGlyph(c)) font->GetGlyph(c);
        }
    }
    return font;
}

bool Font::Open() {
    const std::string shown = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = fmt::format("Font file '{}' was not found", shown);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("Font file '{}' could not be read", shown);
        return false;
    }
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = fmt::format("Font file '{}' could not be read", shown);
        return false;
    }
    if (face->data.size() < SmallestFontFile) {
        error = fmt::format("Font file '{}' is not a TrueType font", shown);
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = fmt::format("Font file '{}' is not a TrueType font", shown);
        return false;
    }
    if (settings.bakeEmSize <= 0.0f || settings.sdfPadding < 1) {
        error = fmt::format("Font file '{}': bake size and padding must be positive", shown);
        return false;
    }
    scale = stbtt_ScaleForMappingEmToPixels(&face->info, settings.bakeEmSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;
    return true;
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (!valid) return false;
    return stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) != 0;
}

const FontGlyph* Font::GetGlyph(char32_t codepoint) {
    if (!valid) return nullptr;
    auto known = glyphIndexByCodepoint.find(codepoint);
    int index = 0;
    if (known == glyphIndexByCodepoint.end()) {
        index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
        glyphIndexByCodepoint.emplace(codepoint, index);
    } else {
        index = known->second;
    }
    auto baked = glyphs.find(index);
    if (baked != glyphs.end()) return &baked->second;
    return &Bake(index);
}

const FontGlyph& Font::Bake(int glyphIndex) {
    FontGlyph glyph;
    glyph.glyphIndex = glyphIndex;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&face->info, scale, glyphIndex, settings.sdfPadding, settings.onEdgeValue,
                          PixelDistanceScale(), &w, &h, &xoff, &yoff);
    if (sdf) {
        glyph.size = {w, h};
        // stb gives the top-left offset with y down; we keep the bottom-left, y up.
        glyph.bearing = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        if (auto place = atlas.Allocate(w, h)) {
            atlas.Write(*place, w, h, sdf, w);
            glyph.atlasPlace = *place;
            glyph.inAtlas = true;
        } else if (!atlasFullReported) {
            atlasFullReported = true;
            Log::Warning("Font '{}': glyph atlas is full; further glyphs are not drawn",
                         path.string());
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return glyphs.emplace(glyphIndex, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!valid) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale;
}

float Font::Kerning(const FontGlyph& left, const FontGlyph& right) const {
    if (!valid) return 0.0f;
    return static_cast<float>(
               stbtt_GetGlyphKernAdvance(&face->info, left.glyphIndex, right.glyphIndex)) *
           scale;
}

float Font::PixelDistanceScale() const {
    return static_cast<float>(settings.onEdgeValue) / static_cast<float>(settings.sdfPadding);
}

} // namespace pombel
