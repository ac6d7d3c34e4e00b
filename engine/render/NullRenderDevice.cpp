/*
 * Turns a frame into a readable record instead of pixels: frame, camera and draw calls each append
 * a log line, and command lists are replayed for their effect on the shader globals. Temporary
 * targets are tracked twice, as a map from name to size and as pool slots that supply fake
 * handles. Execute updates both together, and EndCamera empties the map and releases the pool, so
 * a temporary target is usable from its request until its camera ends at the latest.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture.h"

namespace pombel {

namespace {
// Temporary targets get small handles counted from 1, so a value this high keeps the camera's
// color handle, and the depth handle one above it, clear of them.
constexpr uint64_t CameraTargetHandle = 1ull << 62;

std::string ShaderName(const Material& material) {
    return material.GetShader() ? material.GetShader()->Name() : "none";
}
} // namespace

void NullRenderDevice::BeginFrame(glm::ivec2 screenSize) {
    // Only the latest frame is kept, so long headless runs stay small; what
    // was drawn since the last frame ended (icons) stays with this one.
    const auto lastEnd = std::find(log.rbegin(), log.rend(), "EndFrame");
    // base() of the reverse iterator points just past the last "EndFrame", so a log of DrawMesh,
    // EndFrame, DrawFullscreen keeps DrawFullscreen. With no "EndFrame" in the log it equals
    // begin() and nothing is erased.
    log.erase(log.begin(), lastEnd.base());
    commands.clear();
    if (screenSize != screen) pool.Clear(); // sized from the old screen
    screen = screenSize;
    ++frames;
    log.push_back(fmt::format("BeginFrame {}x{}", screenSize.x, screenSize.y));
}

void NullRenderDevice::BeginCamera(const CameraView& camera) {
    if (camera.target) {
        log.push_back(fmt::format("BeginCamera {} -> {}x{}", camera.name, camera.target->Size().x,
                                  camera.target->Size().y));
    } else {
        log.push_back("BeginCamera " + camera.name);
    }
}

void NullRenderDevice::Clear(bool color, bool depth, const glm::vec4&) {
    log.push_back(fmt::format("Clear{}{}", color ? " color" : "", depth ? " depth" : ""));
}

void NullRenderDevice::DrawMesh(const Mesh&, std::span<const glm::mat4> models,
                                const Material& material, const DrawContext&) {
    // A single copy is logged without a count, so three copies read "DrawMesh name x3" but one
    // reads "DrawMesh name". Text that matches these lines depends on both forms.
    if (models.size() == 1)
        log.push_back("DrawMesh " + ShaderName(material));
    else
        log.push_back(fmt::format("DrawMesh {} x{}", ShaderName(material), models.size()));
}

void NullRenderDevice::DrawVertices(const std::vector<Vertex>& triangles, const Material& material,
                                    const DrawContext&, const Texture*, const glm::vec4*) {
    log.push_back(fmt::format("DrawVertices {} {}", ShaderName(material), triangles.size()));
}

void NullRenderDevice::DrawFullscreen(const Material& material, const DrawContext&) {
    log.push_back("DrawFullscreen " + ShaderName(material));
}

// A temporary name that was not requested, or was already released, gives 0x0 here, in step with
// the 0 handle it normally gets from HandleOf.
glm::ivec2 NullRenderDevice::SizeOf(const RenderTargetId& target) const {
    switch (target.kind) {
    case RenderTargetId::Kind::CameraTarget:
    case RenderTargetId::Kind::CameraDepth:
        return screen;
    case RenderTargetId::Kind::Temporary: {
        const auto it = temporarySizes.find(target.name);
        return it == temporarySizes.end() ? glm::ivec2(0) : it->second;
    }
    case RenderTargetId::Kind::Texture:
        return glm::ivec2(0);
    case RenderTargetId::Kind::None:
        return glm::ivec2(0);
    }
    return glm::ivec2(0);
}

uint64_t NullRenderDevice::HandleOf(const RenderTargetId& target) const {
    if (target.kind == RenderTargetId::Kind::CameraTarget) return CameraTargetHandle;
    if (target.kind == RenderTargetId::Kind::CameraDepth) return CameraTargetHandle + 1;
    if (target.kind == RenderTargetId::Kind::Temporary) return TemporaryHandle(target.name);
    return 0;
}

uint64_t NullRenderDevice::TemporaryHandle(const std::string& name) const {
    const int slot = pool.Find(name);
    // Slots count from 0 while handle 0 means no target, hence the shift by one: slot 0 becomes
    // handle 1, and a failed search (negative slot) becomes 0.
    return slot < 0 ? 0 : static_cast<uint64_t>(slot) + 1;
}

void NullRenderDevice::Execute(const CommandList& list, ShaderGlobals& globals,
                               const DrawContext&) {
    log.push_back("Execute " + list.Name());
    for (const RenderCommand& c : list.Commands()) {
        // The command is recorded before it is run, so even a request rejected below for its size
        // shows up in Commands().
        commands.push_back({list.Name(), c});
        switch (c.type) {
        case RenderCommand::Type::GetTemporaryRT:
            if (c.size.x <= 0 || c.size.y <= 0) {
                pombel::Log::Error("Render: temporary target {} has no size ({}x{})", c.name,
                                   c.size.x, c.size.y);
                // This leaves the switch, not the loop: neither the map nor the pool is touched,
                // and the rest of the list still runs.
                break;
            }
            temporarySizes[c.name] = c.size;
            pool.Acquire(c.name, c.size);
            break;
        case RenderCommand::Type::ReleaseTemporaryRT:
            temporarySizes.erase(c.name);
            pool.Release(c.name);
            break;
        case RenderCommand::Type::SetGlobalTexture:
            if (c.source.kind == RenderTargetId::Kind::Texture) {
                globals.SetTexture(c.name, c.source.texture);
            } else {
                // The handle and size are looked up now, so the target must have been requested
                // earlier, in this list or a previous one of the same camera. Releasing it later
                // does not change the global already set.
                globals.SetDeviceTexture(c.name, HandleOf(c.source), SizeOf(c.source));
            }
            break;
        case RenderCommand::Type::SetGlobalVector:
            globals.SetVector(c.name, c.vector);
            break;
        case RenderCommand::Type::SetGlobalFloat:
            globals.SetFloat(c.name, c.vector.x);
            break;
        // Other command types have no effect on globals or targets and leave their trace in the
        // recorded commands.
        default:
            break;
        }
    }
}

void NullRenderDevice::EndCamera() {
    temporarySizes.clear();
    // Reclaims targets that no pass released, so the next camera starts with no temporary names.
    pool.ReleaseAll();
    log.push_back("EndCamera");
}

void NullRenderDevice::EndFrame() {
    log.push_back("EndFrame");
}

std::vector<RenderCommand> NullRenderDevice::CommandsOf(const std::string& listName) const {
    std::vector<RenderCommand> found;
    for (const RecordedCommand& r : commands) {
        if (r.list == listName) found.push_back(r.command);
    }
    return found;
}

// Forgets what was recorded but leaves the frame count, the screen size and the temporary targets
// as they are, so it does not disturb a camera in progress.
void NullRenderDevice::ClearRecording() {
    log.clear();
    commands.clear();
}

} // namespace pombel
