/*
 * Loads a TrueType font and turns its glyphs into distance fields packed in one atlas. Load opens
 * the file, then either restores the pre-baked glyphs from the bake cache or renders and saves
 * them; other glyphs are baked when GetGlyph first asks for them. Rendering only reads the font,
 * while placing changes the atlas and the glyph table, so Render may run on several threads and
 * Place must not. Metrics are kept in pixels at the bake size.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/BakeReader.h"
#include "engine/resources/BakeWriter.h"
#include "engine/resources/FileBytes.h"

// Static linkage keeps this copy of stb_truetype private to the font, so no
// other module's copy can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace pombel {

namespace {

constexpr char32_t FirstPrintableAscii = 0x20;
constexpr char32_t LastPrintableAscii = 0x7E;
// The codes between the two ranges, 0x7F to 0x9F, are control characters and have nothing to draw.
constexpr char32_t FirstLatin1 = 0xA0;
constexpr char32_t LastLatin1 = 0xFF;
constexpr size_t SmallestFontFile = 12; // the offset table alone
// Glyphs are independent; a cold start renders them on a few threads.
constexpr unsigned MaxBakeThreads = 8;
// A saved atlas never holds more glyphs than a font can have.
constexpr uint32_t MaxSavedGlyphs = 65536;
constexpr const char* BakeKind = "font";
constexpr double MillisecondsPerSecond = 1000.0;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
           MillisecondsPerSecond;
}

} // namespace

// `info` points into `data` once the font is initialised, so the bytes must stay unchanged and in
// place for as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// One glyph's metrics and distance field, made without touching the atlas.
struct Font::GlyphBitmap {
    // Render fills in the metrics; the atlas place and the inAtlas flag are left to Place.
    FontGlyph glyph;
    std::vector<uint8_t> pixels; // glyph.size.x * glyph.size.y, rows top-down
};

// The parameter has been moved from by the time the material is named, so the name is taken from
// this->path. That needs `path` to be declared before `material`.
Font::Font(std::filesystem::path path, const FontSettings& settings)
    : path(std::move(path)), settings(settings), face(std::make_unique<Face>()),
      atlas(settings.atlasWidth, settings.atlasHeight, settings.maxAtlasHeight),
      material(UiMaterial::Create("Font " + this->path.filename().string(), UiShaders::SdfText)) {
    material->SetFloat(UiMaterial::OutlineWidth, 0.0f);
    material->SetColor(UiMaterial::OutlineColor, glm::vec4(0, 0, 0, 1));
}

// Defined here because destroying the unique_ptr needs the complete Face.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, const FontSettings& settings) {
    return Load(path, settings, BakeCache());
}

// Never returns null. If the file cannot be used, the font comes back with `valid` unset and
// `error` filled in, and its lookups then give no glyphs and zero kerning.
std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, const FontSettings& settings,
                                 const BakeCache& cache) {
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<Font> font(new Font(path, settings));
    if (!font->Open()) {
        Log::Error(font->error);
        return font;
    }
    // Must be set before PrebakeCodepoints runs: HasGlyph answers false for a font that is not
    // valid, which would drop every Latin-1 character.
    font->valid = true;
    const std::vector<char32_t> prebake = font->PrebakeCodepoints();
    // With nothing to pre-bake, the cache is neither read nor written.
    if (prebake.empty()) return font;

    const std::string entry = font->BakeEntryName();
    const uint64_t key = font->BakeKeyValue();
    if (auto saved = cache.Read(entry, BakeVersion, key)) {
        if (font->RestoreBaked(saved->Payload())) {
            // The saved payload holds glyphs by glyph index only, so the table from code points to
            // indices is filled again from the font.
            for (char32_t c : prebake)
                font->glyphIndexByCodepoint.emplace(
                    c, stbtt_FindGlyphIndex(&font->face->info, static_cast<int>(c)));
            Log::Info("Font '{}': {} glyphs read from the bake cache in {:.1f} ms", path.string(),
                      font->glyphs.size(), MillisecondsSince(start));
            return font;
        }
        Log::Info("Bake cache: {} does not fit its font; baking it again", entry);
    }
    // Reached on a cache miss or an unusable entry; the new bake is then written under the same
    // entry name.
    font->BakeAll(prebake);
    cache.Write(entry, BakeVersion, key, font->SaveBaked());
    Log::Info("Font '{}': baked {} glyphs in {:.1f} ms", path.string(), font->glyphs.size(),
              MillisecondsSince(start));
    return font;
}

bool Font::Open() {
    const std::string shown = path.string();
    std::string reason;
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path, MaxFileBytes, reason);
    if (!bytes) {
        // Compares the reason text given by ReadFileBytes, so rewording it there would switch this
        // to the general message.
        error = reason == "not found"
                    ? fmt::format("Font file '{}' was not found", shown)
                    : fmt::format("Font file '{}' could not be read: {}", shown, reason);
        return false;
    }
    face->data = std::move(*bytes);
    // stb_truetype gets a bare pointer and no length, so the size has to be checked before it
    // reads the header.
    if (face->data.size() < SmallestFontFile) {
        error = fmt::format("Font file '{}' is not a TrueType font", shown);
        return false;
    }
    // Index 0 is the font itself in a plain file and the first font in a collection. A negative
    // offset means the data is not recognised as a font.
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = fmt::format("Font file '{}' is not a TrueType font", shown);
        return false;
    }
    // PixelDistanceScale divides by the padding, so zero must not get past this point.
    if (settings.bakeEmSize <= 0.0f || settings.sdfPadding < 1) {
        error = fmt::format("Font file '{}': bake size and padding must be positive", shown);
        return false;
    }
    // Converts font units to baked pixels. At 1000 units per em and a bake size of 50 it is 0.05,
    // so an advance of 600 units becomes 30 pixels.
    scale = stbtt_ScaleForMappingEmToPixels(&face->info, settings.bakeEmSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    // stb's sign is kept: the descent is normally negative, below the baseline.
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;
    return true;
}

// ASCII goes in unchecked, 95 code points, and any the font lacks share glyph 0. Latin-1
// characters are added only if the font has them.
std::vector<char32_t> Font::PrebakeCodepoints() const {
    std::vector<char32_t> codepoints;
    if (settings.prebakeAscii) {
        for (char32_t c = FirstPrintableAscii; c <= LastPrintableAscii; ++c)
            codepoints.push_back(c);
    }
    if (settings.prebakeLatin1) {
        for (char32_t c = FirstLatin1; c <= LastLatin1; ++c) {
            if (HasGlyph(c)) codepoints.push_back(c);
        }
    }
    return codepoints;
}

// Everything the pre-baked atlas is made from: the font's bytes and every
// setting. (The stb_truetype version is not in it: a newer one would still
// give a usable atlas of the same font.)
uint64_t Font::BakeKeyValue() const {
    BakeKey key(BakeVersion);
    key.Add(std::span<const uint8_t>(face->data));
    key.AddNumber(settings.bakeEmSize)
        .AddNumber(settings.sdfPadding)
        .AddNumber(settings.onEdgeValue)
        .AddNumber(settings.atlasWidth)
        .AddNumber(settings.atlasHeight)
        .AddNumber(settings.maxAtlasHeight)
        .AddNumber(static_cast<uint8_t>(settings.prebakeAscii))
        .AddNumber(static_cast<uint8_t>(settings.prebakeLatin1));
    return key.Value();
}

// One entry per font file and settings, so a changed font replaces its entry.
std::string Font::BakeEntryName() const {
    // The label holds the path and settings but not the font's bytes. An edited file therefore
    // keeps its entry name while its key changes.
    const std::string label = fmt::format(
        "{}|{}|{}|{}|{}|{}|{}|{}|{}", path.string(), settings.bakeEmSize, settings.sdfPadding,
        settings.onEdgeValue, settings.atlasWidth, settings.atlasHeight, settings.maxAtlasHeight,
        settings.prebakeAscii, settings.prebakeLatin1);
    return BakeCache::EntryName(BakeKind, label);
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (!valid) return false;
    // stb gives index 0 for a character the font does not map.
    return stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) != 0;
}

// Looks up in two steps, code point to glyph index, then index to glyph, so characters that share
// a glyph are baked once. A character the font lacks yields glyph 0, the font's missing-glyph
// shape; null is returned only for an invalid font. The first request for a glyph renders it on
// the calling thread.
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

// Renders the distance fields on worker threads, then packs them in the
// order the code points ask for them: the atlas comes out exactly as if
// each glyph had been baked on first use, one after the other.
void Font::BakeAll(const std::vector<char32_t>& codepoints) {
    std::vector<int> order;
    for (char32_t c : codepoints) {
        const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(c));
        glyphIndexByCodepoint.emplace(c, index);
        // Skips glyphs already baked or already queued, so two code points with the same glyph do
        // not take two places in the atlas.
        if (!glyphs.contains(index) && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    }
    // Sized before the threads start, so each job writes only its own element and no lock is
    // needed.
    std::vector<GlyphBitmap> bitmaps(order.size());
    ParallelFor(order.size(), MaxBakeThreads, [&](size_t i) { bitmaps[i] = Render(order[i]); });
    for (size_t i = 0; i < order.size(); ++i)
        Place(order[i], std::move(bitmaps[i]));
}

// Reads the font only, so several threads may render at once.
Font::GlyphBitmap Font::Render(int glyphIndex) const {
    GlyphBitmap bitmap;
    FontGlyph& glyph = bitmap.glyph;
    glyph.glyphIndex = glyphIndex;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&face->info, scale, glyphIndex, settings.sdfPadding, settings.onEdgeValue,
                          PixelDistanceScale(), &w, &h, &xoff, &yoff);
    // Glyphs without an outline, such as the space, give no field and keep just their advance. For
    // the bearing, a yoff of -30 with a height of 36 gives -6: the bitmap's bottom edge is 6
    // pixels below the baseline.
    if (sdf) {
        glyph.size = {w, h};
        // stb gives the top-left offset with y down; we keep the bottom-left, y up.
        glyph.bearing = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        // Copied out so that stb's buffer can be freed at once.
        bitmap.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_FreeSDF(sdf, nullptr);
    }
    return bitmap;
}

// Stores the glyph even when it has no pixels or the atlas is full. Its advance still spaces the
// text, and GetGlyph finds it next time instead of rendering it again.
const FontGlyph& Font::Place(int glyphIndex, GlyphBitmap bitmap) {
    FontGlyph& glyph = bitmap.glyph;
    if (!bitmap.pixels.empty()) {
        const int w = glyph.size.x, h = glyph.size.y;
        if (auto place = atlas.Allocate(w, h)) {
            atlas.Write(*place, w, h, bitmap.pixels.data(), w);
            glyph.atlasPlace = *place;
            glyph.inAtlas = true;
        } else if (!atlasFullReported) {
            // Set once, so a full atlas is reported a single time and not for each further glyph.
            atlasFullReported = true;
            Log::Warning("Font '{}': glyph atlas is full; further glyphs are not drawn",
                         path.string());
        }
    }
    return glyphs.emplace(glyphIndex, glyph).first->second;
}

const FontGlyph& Font::Bake(int glyphIndex) {
    return Place(glyphIndex, Render(glyphIndex));
}

// The baked state: atlas height, packer position, the glyph table (by
// glyph index, so the bytes do not depend on hash order) and the atlas rows
// in use.
std::vector<uint8_t> Font::SaveBaked() const {
    // RestoreBaked reads these fields back in exactly this order and with the same widths. A
    // change to the layout has to be made in both and needs a new BakeVersion, or older entries
    // would be misread.
    std::vector<const FontGlyph*> sorted;
    sorted.reserve(glyphs.size());
    for (const auto& [index, glyph] : glyphs)
        sorted.push_back(&glyph);
    std::sort(sorted.begin(), sorted.end(),
              [](const FontGlyph* a, const FontGlyph* b) { return a->glyphIndex < b->glyphIndex; });
    // The packer position is saved so that glyphs baked after a restore carry on where the
    // pre-baked ones stopped.
    const FontAtlasPacking packing = atlas.Packing();
    // One byte per pixel: 100 rows in use at a width of 512 make 51200 bytes.
    const size_t usedBytes = static_cast<size_t>(atlas.UsedRows()) * atlas.Width();
    BakeWriter out;
    out.Put(static_cast<int32_t>(atlas.Width()));
    out.Put(static_cast<int32_t>(atlas.Height()));
    out.Put(static_cast<int32_t>(packing.shelfY));
    out.Put(static_cast<int32_t>(packing.shelfHeight));
    out.Put(static_cast<int32_t>(packing.cursorX));
    out.Put(static_cast<uint8_t>(atlasFullReported));
    out.Put(static_cast<uint32_t>(sorted.size()));
    for (const FontGlyph* g : sorted) {
        out.Put(static_cast<int32_t>(g->glyphIndex));
        out.Put(g->advance);
        out.Put(g->bearing.x);
        out.Put(g->bearing.y);
        out.Put(static_cast<int32_t>(g->size.x));
        out.Put(static_cast<int32_t>(g->size.y));
        out.Put(static_cast<int32_t>(g->atlasPlace.x));
        out.Put(static_cast<int32_t>(g->atlasPlace.y));
        out.Put(static_cast<uint8_t>(g->inAtlas));
    }
    out.PutArray(std::span<const uint8_t>(atlas.Pixels().data(), usedBytes));
    return out.Take();
}

// Reads into local variables and replaces the glyph table only after the atlas has accepted its
// part. On false, Load bakes everything afresh.
bool Font::RestoreBaked(std::span<const uint8_t> payload) {
    BakeReader in(payload);
    int32_t width = 0, height = 0;
    FontAtlasPacking packing;
    uint8_t full = 0;
    uint32_t count = 0;
    in.Get(width);
    in.Get(height);
    in.Get(packing.shelfY);
    in.Get(packing.shelfHeight);
    in.Get(packing.cursorX);
    in.Get(full);
    in.Get(count);
    // One check covers all the reads above. The width must equal that of the atlas made from the
    // settings, while the saved height is passed on to atlas.Restore.
    if (in.Failed() || width != atlas.Width() || count > MaxSavedGlyphs) return false;
    std::unordered_map<int, FontGlyph> saved;
    for (uint32_t i = 0; i < count; ++i) {
        FontGlyph g;
        uint8_t inAtlas = 0;
        in.Get(g.glyphIndex);
        in.Get(g.advance);
        in.Get(g.bearing.x);
        in.Get(g.bearing.y);
        in.Get(g.size.x);
        in.Get(g.size.y);
        in.Get(g.atlasPlace.x);
        in.Get(g.atlasPlace.y);
        in.Get(inAtlas);
        g.inAtlas = inAtlas != 0;
        const bool fits = g.size.x >= 0 && g.size.y >= 0 && g.atlasPlace.x >= 0 &&
                          g.atlasPlace.y >= 0 && g.atlasPlace.x + g.size.x <= width &&
                          g.atlasPlace.y + g.size.y <= height;
        if (in.Failed() || !fits) return false;
        saved.emplace(g.glyphIndex, g);
    }
    std::vector<uint8_t> pixels;
    // SaveBaked wrote only the rows in use, so there may be fewer bytes than width times height.
    // Data left over after the array means the entry has another layout, and it is refused.
    if (!in.GetArray(pixels, static_cast<uint64_t>(width) * static_cast<uint64_t>(height)) ||
        !in.AtEnd()) {
        return false;
    }
    if (!atlas.Restore(height, packing, pixels)) return false;
    glyphs = std::move(saved);
    atlasFullReported = full != 0;
    // Place stays silent once the flag is set, so the warning for a restored full atlas has to
    // come from here.
    if (atlasFullReported) {
        Log::Warning("Font '{}': glyph atlas is full; further glyphs are not drawn", path.string());
    }
    return true;
}

// The result is in baked pixels, like the advances it is added to, and usually negative for pairs
// that move closer together.
float Font::Kerning(char32_t left, char32_t right) const {
    if (!valid) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale;
}

// Uses the glyph indices already at hand and so spares the two character lookups of the overload
// above.
float Font::Kerning(const FontGlyph& left, const FontGlyph& right) const {
    if (!valid) return 0.0f;
    return static_cast<float>(
               stbtt_GetGlyphKernAdvance(&face->info, left.glyphIndex, right.glyphIndex)) *
           scale;
}

// How much the field value changes per pixel of distance, chosen so that it reaches zero just at
// the edge of the padding. An edge value of 128 with a padding of 8 gives 16: 4 pixels outside the
// outline the value is 64, and at 8 pixels it is 0.
float Font::PixelDistanceScale() const {
    return static_cast<float>(settings.onEdgeValue) / static_cast<float>(settings.sdfPadding);
}

} // namespace pombel
