/*
 * Records rendering steps as plain data and pools the lists that hold them. A recording call
 * touches no GPU state: it appends one RenderCommand, and the render device later walks the
 * commands in the order they were recorded. The commands share one struct, so each kind fills just
 * the fields it needs and the device must read the same ones back. Calls with a missing mesh or
 * material are sorted out here, before anything is stored.
 */
#include "engine/render/CommandList.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace pombel {

std::string RenderCommand::Describe() const {
    switch (type) {
    case Type::GetTemporaryRT:
        return fmt::format("GetTemporaryRT {} {}x{}", name, size.x, size.y);
    case Type::ReleaseTemporaryRT:
        return fmt::format("ReleaseTemporaryRT {}", name);
    case Type::Blit:
        return fmt::format("Blit {} -> {}", source.Describe(), destination.Describe());
    case Type::BlitMaterial:
        // A material may have no shader, so both pointers are checked before the name is read.
        return fmt::format("Blit {} -> {} through {}", source.Describe(), destination.Describe(),
                           material && material->GetShader() ? material->GetShader()->Name()
                                                             : "none");
    case Type::SetGlobalTexture:
        return fmt::format("SetGlobalTexture {} = {}", name, source.Describe());
    case Type::SetGlobalVector:
        return fmt::format("SetGlobalVector {} = ({}, {}, {}, {})", name, vector.x, vector.y,
                           vector.z, vector.w);
    case Type::SetGlobalFloat:
        return fmt::format("SetGlobalFloat {} = {}", name, vector.x);
    case Type::SetRenderTarget:
        return fmt::format("SetRenderTarget {}", destination.Describe());
    case Type::ClearRenderTarget:
        return fmt::format("ClearRenderTarget ({}, {}, {}, {})", vector.x, vector.y, vector.z,
                           vector.w);
    case Type::DrawMesh:
        return fmt::format("DrawMesh through {}", material && material->GetShader()
                                                      ? material->GetShader()->Name()
                                                      : "none");
    }
    return "?";
}

void CommandList::GetTemporaryRT(const std::string& target, int width, int height) {
    RenderCommand c;
    c.type = RenderCommand::Type::GetTemporaryRT;
    c.name = target;
    c.size = {width, height};
    commands.push_back(std::move(c));
}

void CommandList::ReleaseTemporaryRT(const std::string& target) {
    RenderCommand c;
    c.type = RenderCommand::Type::ReleaseTemporaryRT;
    c.name = target;
    commands.push_back(std::move(c));
}

void CommandList::Blit(const RenderTargetId& source, const RenderTargetId& destination) {
    RenderCommand c;
    c.type = RenderCommand::Type::Blit;
    c.source = source;
    c.destination = destination;
    commands.push_back(std::move(c));
}

void CommandList::Blit(const RenderTargetId& source, const RenderTargetId& destination,
                       std::shared_ptr<Material> material) {
    if (!material) {
        Log::Error("CommandList {}: blit through a missing material; plain copy instead", name);
        // Without a material this overload records a plain copy, so the destination still receives
        // the picture for later steps.
        Blit(source, destination);
        return;
    }
    RenderCommand c;
    c.type = RenderCommand::Type::BlitMaterial;
    c.source = source;
    c.destination = destination;
    c.material = std::move(material);
    commands.push_back(std::move(c));
}

void CommandList::SetGlobalTexture(const std::string& property, const RenderTargetId& target) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetGlobalTexture;
    c.name = property;
    // The target is read from here, so it goes into source; SetRenderTarget puts its target into
    // destination because it is written.
    c.source = target;
    commands.push_back(std::move(c));
}

void CommandList::SetGlobalVector(const std::string& property, const glm::vec4& value) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetGlobalVector;
    c.name = property;
    c.vector = value;
    commands.push_back(std::move(c));
}

void CommandList::SetGlobalFloat(const std::string& property, float value) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetGlobalFloat;
    c.name = property;
    // A float travels in vector.x, which is where Describe and the device's Execute look for it.
    c.vector = glm::vec4(value, 0.0f, 0.0f, 0.0f);
    commands.push_back(std::move(c));
}

void CommandList::SetRenderTarget(const RenderTargetId& target) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetRenderTarget;
    c.destination = target;
    commands.push_back(std::move(c));
}

void CommandList::ClearRenderTarget(const glm::vec4& color) {
    RenderCommand c;
    c.type = RenderCommand::Type::ClearRenderTarget;
    c.vector = color;
    commands.push_back(std::move(c));
}

void CommandList::DrawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                           std::shared_ptr<Material> material) {
    // Execute dereferences both pointers without a check, so a command lacking either must not
    // enter the list.
    if (!mesh || !material) {
        Log::Error("CommandList {}: DrawMesh without a mesh or a material is skipped", name);
        return;
    }
    RenderCommand c;
    c.type = RenderCommand::Type::DrawMesh;
    c.mesh = std::move(mesh);
    c.matrix = matrix;
    c.material = std::move(material);
    commands.push_back(std::move(c));
}

// Hands out the most recently released list, or creates one when none is free. The reference stays
// valid for the pool's lifetime, but the caller should stop using it after Release, since the next
// Get may give the same list to someone else.
CommandList& CommandListPool::Get(const std::string& name) {
    CommandList* list = nullptr;
    if (!free.empty()) {
        list = free.back();
        free.pop_back();
    } else {
        // Lists are held by pointer, so their addresses stay put while this vector grows; the free
        // list and the callers rely on that.
        all.push_back(std::make_unique<CommandList>());
        list = all.back().get();
    }
    // Clear leaves the name alone, so a reused list carries its previous one up to here.
    list->SetName(name);
    return *list;
}

void CommandListPool::Release(CommandList& list) {
    // Clearing also drops the list's shared references to meshes and materials, so a pooled list
    // does not keep them alive.
    list.Clear();
    // A second Release of the same list must not add it twice, or two later Gets would share one
    // list.
    if (std::find(free.begin(), free.end(), &list) == free.end()) free.push_back(&list);
}

} // namespace pombel
