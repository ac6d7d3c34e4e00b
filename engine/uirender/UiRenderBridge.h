#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"
#include "engine/uirender/UiFontTexture.h"

namespace pombel {

class Font;
class Material;
class Shader;
class Texture;
class UiMaterial;

enum class UiLayer { Screen, World };

struct UiRenderStats {
    int screenCommands = 0;
    int worldCommands = 0;
    int quads = 0;
};

// Hands the interface's draw list to the renderer at the end of every frame,
// once UiSystem has rebuilt it: the screen layer through
// Graphics::DrawScreenTriangles in draw order (scissored where clipped), the
// world layer through DrawWorldTriangles, so it is drawn with the scene
// camera among the transparents, depth-tested without depth writes.
//
// Per command it picks the texture (none for plain color, the named picture
// from SpriteRegistry, or the font's atlas as an R8 texture kept in step with
// the atlas) and a render material for the command's shader, made once per
// interface material, font and layer. The interface material's floats and
// colors ("_OutlineWidth", "_OutlineColor") are copied onto it every frame,
// so changing a font's shared material changes every text drawn with it.
//
// World commands that overlap, in draw order, share one sort distance, so a
// label's text never sorts behind its own plate. World commands are not
// scissored (a clip rectangle in window pixels means nothing there).
//
// UiSystem::Of installs it; its order puts its end of frame after the
// interface system's.
class UiRenderBridge : public System {
public:
    static constexpr int DrawOrder = 100;
    // Font textures and materials not drawn for this many frames are let go.
    static constexpr int64_t KeepUnusedFrames = 120;

    UiRenderBridge();
    ~UiRenderBridge() override;
    int Order() const override { return DrawOrder; }
    void EndOfFrame(World& world) override;

    // Submits one draw list to the world's Graphics for the current frame.
    void Submit(World& world, const UiDrawList& list);

    // What a command draws with: made on first use, properties refreshed once
    // per submitted frame.
    std::shared_ptr<Material> MaterialFor(const UiDrawCommand& command, UiLayer layer);
    // Null for plain color (the shader reads white), an unknown sprite or an
    // unusable font.
    std::shared_ptr<Texture> TextureFor(const UiDrawCommand& command);
    // The atlas texture kept for a font (null before its first draw).
    const UiFontTexture* FontTexture(const Font& font) const;
    const UiRenderStats& Stats() const { return stats; }

private:
    struct MaterialKey {
        const UiMaterial* source = nullptr;
        const Font* font = nullptr;
        Shader* shader = nullptr;
        UiLayer layer = UiLayer::Screen;
        auto operator<=>(const MaterialKey&) const = default;
    };
    struct MaterialEntry {
        std::shared_ptr<Material> material;
        std::string sourceName;
        size_t sourceProperties = 0;
        int64_t lastUsed = 0;
        int64_t refreshed = -1;
    };
    struct FontEntry {
        UiFontTexture texture;
        std::filesystem::path path;
        int64_t lastUsed = 0;
    };

    Shader* ShaderFor(const UiDrawCommand& command);
    bool Drawable(const UiDrawCommand& command, const UiDrawLayer& layer);
    void Triangulate(const UiDrawLayer& layer, const UiDrawCommand& command);
    void SubmitScreen(World& world, const UiDrawLayer& layer);
    void SubmitWorld(World& world, const UiDrawLayer& layer);
    // The pictures this frame draws, made together before the first is used.
    void PrepareSprites(World& world, const UiDrawList& list);
    void Evict();

    int64_t frame = 0;
    std::map<MaterialKey, MaterialEntry> materials;
    std::map<const Font*, FontEntry> fonts;
    // Names already reported missing: each is logged once.
    std::set<std::string, std::less<>> missingShaders;
    std::set<std::string, std::less<>> missingSprites;
    bool reportedMalformed = false;
    std::vector<Vertex> triangles;             // scratch, reused every command
    std::vector<std::string_view> spriteNames; // scratch, reused every frame
    UiRenderStats stats;
};

} // namespace pombel
