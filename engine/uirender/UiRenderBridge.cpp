/*
 * Turns a frame's interface draw list into triangle calls on Graphics. EndOfFrame passes
 * UiSystem's list to Submit, which advances the frame counter, makes the sprites the list names,
 * submits the screen layer and then the world layer, and finally evicts stale cache entries. Each
 * command that Drawable accepts gets its texture and material from caches keyed by raw addresses
 * and stamped with the counter. Triangulate writes its quads to a scratch buffer that holds one
 * command at a time, so each command is drawn before the next is expanded.
 */
#include "engine/uirender/UiRenderBridge.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "engine/settings/ConfigService.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/SpriteRegistry.h"
#include "engine/uirender/UiRenderShaders.h"

namespace pombel {

namespace {

constexpr int VerticesPerQuad = 4;
// Brings a font's edge value into the 0 to 1 range the shader samples: 128 / 255 is about 0.502.
constexpr float AtlasValueMax = 255.0f;
// World commands this close count as overlapping (world units).
constexpr float OverlapSlack = 1e-3f;
constexpr glm::vec3 UiNormal{0.0f, 0.0f, 1.0f};

// World-layer quads go with the transparents: blended, seen from both sides,
// hidden by the opaque scene in front, hiding nothing themselves.
RenderState WorldState() {
    return {.blend = BlendMode::Alpha,
            .cull = CullMode::Off,
            .depthTest = true,
            .depthWrite = false,
            .queue = RenderQueue::Transparent};
}

// Only atlas pixels hold distances and need the text shader; plain color and sprites share the
// default one.
std::string_view DefaultShaderName(UiTextureKind kind) {
    return kind == UiTextureKind::FontAtlas ? UiShaders::SdfText : UiShaders::Default;
}

// MaterialFor compares this count between frames to notice a different material at a known
// address.
size_t PropertyCount(const UiMaterial& m) {
    return m.Floats().size() + m.Colors().size();
}

struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    // The ranges must meet on all three axes. The slack lets flat quads match: with x and y
    // overlapping, a plate at z = 0 and text at z = 0.0005 overlap, but text at z = 0.01 does not.
    bool Overlaps(const Box& o) const {
        return glm::all(glm::lessThanEqual(min, o.max + OverlapSlack)) &&
               glm::all(glm::lessThanEqual(o.min, max + OverlapSlack));
    }
};

// Reads the first vertex unconditionally, so the command must have passed Drawable, which rejects
// empty and out-of-range ones.
Box BoundsOf(const UiDrawLayer& layer, const UiDrawCommand& command) {
    Box box{layer.vertices[command.firstVertex].position,
            layer.vertices[command.firstVertex].position};
    for (uint32_t i = 1; i < command.vertexCount; ++i) {
        const glm::vec3& p = layer.vertices[command.firstVertex + i].position;
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

} // namespace

// The shaders must be in the library before ShaderFor looks one up by name.
UiRenderBridge::UiRenderBridge() {
    UiRenderShaders::Register();
}

UiRenderBridge::~UiRenderBridge() = default;

void UiRenderBridge::EndOfFrame(World& world) {
    const UiSystem* ui = world.GetSystem<UiSystem>();
    // Without an interface system the frame counter stands still too, so cached entries do not
    // age.
    if (!ui) return;
    Submit(world, ui->DrawList());
}

// Looks the name up on every call, so a shader registered later replaces the magenta one. The
// shader is part of the material key, so that change also leads to a new material.
Shader* UiRenderBridge::ShaderFor(const UiDrawCommand& command) {
    const std::string_view name =
        command.shader.empty() ? DefaultShaderName(command.texture) : command.shader;
    if (Shader* shader = ShaderLibrary::Find(name)) return shader;
    if (missingShaders.find(name) == missingShaders.end()) {
        missingShaders.emplace(name);
        Log::Error("Interface: no shader named \"{}\"; drawing it magenta", name);
    }
    return ShaderLibrary::Find(BuiltinShader::Missing);
}

std::shared_ptr<Material> UiRenderBridge::MaterialFor(const UiDrawCommand& command, UiLayer layer) {
    const Font* font = command.texture == UiTextureKind::FontAtlas ? command.font : nullptr;
    // The font is in the key because each font writes its own face edge, and the layer because
    // world materials carry another render state.
    const MaterialKey key{command.material, font, ShaderFor(command), layer};
    MaterialEntry& entry = materials[key];
    const UiMaterial* source = command.material;
    // A material freed and another made at its address must not inherit the
    // old one's properties.
    if (entry.material && source &&
        (entry.sourceName != source->Name() || PropertyCount(*source) < entry.sourceProperties)) {
        entry.material.reset();
    }
    if (!entry.material) {
        entry.material = std::make_shared<Material>(
            key.shader, source ? "UI " + source->Name() : "UI " + std::string(key.shader->Name()));
        // The interface's own shaders are registered with a screen state that has no depth test,
        // so the world layer needs its own.
        if (layer == UiLayer::World) entry.material->SetRenderState(WorldState());
        entry.sourceName = source ? source->Name() : std::string();
        // The counter starts at 0 and only grows, so -1 forces the copy below for a new material,
        // even if this entry was already refreshed this frame.
        entry.refreshed = -1;
    }
    entry.lastUsed = frame;
    // Many commands can share a material; the properties are copied for the first one in a frame
    // only.
    if (entry.refreshed != frame) {
        entry.refreshed = frame;
        if (source) {
            // Copying sets values but never removes any, so a property gone from the source would
            // linger here. The shrinking count checked above rebuilds the material in that case.
            for (const auto& [name, value] : source->Floats())
                entry.material->SetFloat(name, value);
            for (const auto& [name, value] : source->Colors())
                entry.material->SetColor(name, value);
            entry.sourceProperties = PropertyCount(*source);
        }
        // Comes after the source's floats, so the font's edge wins over a value of the same name
        // there.
        if (font) {
            entry.material->SetFloat(UiRenderShaders::FaceEdge,
                                     static_cast<float>(font->Settings().onEdgeValue) /
                                         AtlasValueMax);
        }
    }
    return entry.material;
}

std::shared_ptr<Texture> UiRenderBridge::TextureFor(const UiDrawCommand& command) {
    switch (command.texture) {
    case UiTextureKind::White:
        return nullptr;
    case UiTextureKind::Sprite: {
        // Normally Prepare has made the picture already; a direct caller of this method may cause
        // the painting here.
        std::shared_ptr<Texture> picture = SpriteRegistry::Find(command.sprite);
        if (!picture && missingSprites.insert(command.sprite).second)
            Log::Error("Interface: no sprite named \"{}\"; drawing its color only", command.sprite);
        return picture;
    }
    case UiTextureKind::FontAtlas: {
        const Font* font = command.font;
        if (!font || !font->IsValid()) return nullptr;
        FontEntry& entry = fonts[font];
        if (entry.path != font->Path()) {
            entry.texture = UiFontTexture{}; // another font at a freed one's address
            entry.path = font->Path();
        }
        entry.lastUsed = frame;
        return entry.texture.Sync(font->Atlas());
    }
    }
    return nullptr;
}

// The pointer leads into the map: it survives other fonts being added, but not the eviction of
// this font's entry.
const UiFontTexture* UiRenderBridge::FontTexture(const Font& font) const {
    const auto it = fonts.find(&font);
    return it == fonts.end() ? nullptr : &it->second.texture;
}

bool UiRenderBridge::Drawable(const UiDrawCommand& command, const UiDrawLayer& layer) {
    if (command.vertexCount == 0) return false;
    // Example: firstVertex 8 with vertexCount 8 needs at least 16 vertices in the layer, and a
    // count of 6 fails because it is not whole quads.
    if (command.vertexCount % VerticesPerQuad != 0 ||
        static_cast<size_t>(command.firstVertex) + command.vertexCount > layer.vertices.size()) {
        // One flag serves the whole bridge, so only the first malformed command is logged.
        if (!reportedMalformed)
            Log::Error("Interface: a draw command does not match its vertices; skipped");
        reportedMalformed = true;
        return false;
    }
    // Text needs a usable font; its glyphs would otherwise sample nothing.
    if (command.texture == UiTextureKind::FontAtlas && (!command.font || !command.font->IsValid()))
        return false;
    return true;
}

void UiRenderBridge::Triangulate(const UiDrawLayer& layer, const UiDrawCommand& command) {
    // Quads come lower-left, lower-right, upper-right, upper-left; two
    // triangles (0,1,2) and (0,2,3) each.
    static constexpr int Order[] = {0, 1, 2, 0, 2, 3};
    const size_t quads = command.vertexCount / VerticesPerQuad;
    // Sets the exact size, so nothing is left over from a longer command before: 8 vertices are 2
    // quads and give 12 triangle vertices.
    triangles.resize(quads * std::size(Order));
    Vertex* out = triangles.data();
    const UiVertex* quad = &layer.vertices[command.firstVertex];
    for (size_t q = 0; q < quads; ++q, quad += VerticesPerQuad) {
        for (int i : Order) {
            out->position = quad[i].position;
            out->normal = UiNormal;
            out->color = quad[i].color;
            out->uv = quad[i].uv;
            ++out;
        }
    }
    stats.quads += static_cast<int>(quads);
}

// Keeps the list's order. The interface shaders do not test depth, so order decides what ends up
// on top.
void UiRenderBridge::SubmitScreen(World& world, const UiDrawLayer& layer) {
    Graphics& graphics = Graphics::Of(world);
    for (const UiDrawCommand& command : layer.commands) {
        if (!Drawable(command, layer)) continue;
        QuadOptions options;
        options.texture = TextureFor(command);
        if (command.clipped) options.clip = command.clipRect;
        Triangulate(layer, command);
        graphics.DrawScreenTriangles(triangles, MaterialFor(command, UiLayer::Screen), options);
        ++stats.screenCommands;
    }
}

// Takes two passes because a group's box may grow with each command, and its center is known only
// after the last one.
void UiRenderBridge::SubmitWorld(World& world, const UiDrawLayer& layer) {
    // Group overlapping neighbours in draw order; each group sorts as one.
    std::vector<const UiDrawCommand*> drawn;
    std::vector<size_t> groupOf;
    std::vector<Box> groups;
    for (const UiDrawCommand& command : layer.commands) {
        if (!Drawable(command, layer)) continue;
        const Box box = BoundsOf(layer, command);
        // Only the latest group is tested. A command that overlaps an earlier group but not the
        // latest starts a new one, which keeps groups contiguous in draw order.
        if (!groups.empty() && groups.back().Overlaps(box)) {
            groups.back().min = glm::min(groups.back().min, box.min);
            groups.back().max = glm::max(groups.back().max, box.max);
        } else {
            groups.push_back(box);
        }
        drawn.push_back(&command);
        groupOf.push_back(groups.size() - 1);
    }
    if (drawn.empty()) return;
    Graphics& graphics = Graphics::Of(world);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const UiDrawCommand& command = *drawn[i];
        const Box& group = groups[groupOf[i]];
        QuadOptions options;
        options.texture = TextureFor(command);
        Triangulate(layer, command);
        // Every member of a group passes the same center: a plate spanning x 0 to 4 and its text
        // spanning 1 to 3 both sort at x = 2.
        graphics.DrawWorldTriangles(triangles, (group.min + group.max) * 0.5f,
                                    MaterialFor(command, UiLayer::World), options);
        ++stats.worldCommands;
    }
}

void UiRenderBridge::PrepareSprites(World& world, const UiDrawList& list) {
    // The views left from the last frame may point into a draw list that has since been rebuilt.
    spriteNames.clear();
    for (const UiDrawLayer* layer : {&list.screen, &list.world}) {
        for (const UiDrawCommand& command : layer->commands)
            if (command.texture == UiTextureKind::Sprite) spriteNames.push_back(command.sprite);
    }
    if (spriteNames.empty()) return;
    // A world without the run's configuration keeps nothing baked.
    ConfigService* config = world.GetSystem<ConfigService>();
    SpriteRegistry::Prepare(spriteNames, config ? config->Bakes() : BakeCache());
}

void UiRenderBridge::Submit(World& world, const UiDrawList& list) {
    // Must come first: the lookups stamp entries with this number, and materials copy their
    // properties only when it has changed.
    ++frame;
    stats = {};
    PrepareSprites(world, list);
    if (!list.screen.commands.empty()) SubmitScreen(world, list.screen);
    if (!list.world.commands.empty()) SubmitWorld(world, list.world);
    // Runs last, when everything drawn this frame has an age of 0.
    Evict();
}

// An entry last used at frame 10 stays through frame 130 and goes at 131. Only lastUsed is read;
// the addresses in the keys may belong to freed objects and are not followed.
void UiRenderBridge::Evict() {
    std::erase_if(materials,
                  [this](const auto& e) { return frame - e.second.lastUsed > KeepUnusedFrames; });
    std::erase_if(fonts,
                  [this](const auto& e) { return frame - e.second.lastUsed > KeepUnusedFrames; });
}

} // namespace pombel
