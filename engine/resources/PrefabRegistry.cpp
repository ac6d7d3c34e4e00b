/*
 * Keeps builder functions by id and runs one to make an object tree in a world. Both Instantiate
 * overloads go through Build, which looks up the id, opens a build scope, creates the root, runs
 * the builder on it and then applies the pose if there is one. When the builder throws, Abandon
 * logs the reason and destroys the root, so the exception stops here and the caller gets an empty
 * Ref.
 */
#include "engine/resources/PrefabRegistry.h"

#include <exception>

#include "engine/core/Log.h"

namespace pombel {

bool PrefabRegistry::Register(std::string id, PrefabBuilder builder) {
    if (id.empty()) {
        Log::Error("Prefabs: a template needs an id");
        return false;
    }
    if (!builder) {
        Log::Error("Prefabs: template '{}' has no builder", id);
        return false;
    }
    if (builders.contains(id)) {
        Log::Error("Prefabs: template '{}' is already registered; keeping the first", id);
        return false;
    }
    builders.emplace(std::move(id), std::move(builder));
    return true;
}

bool PrefabRegistry::Has(std::string_view id) const {
    return builders.find(id) != builders.end();
}

std::vector<std::string> PrefabRegistry::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(builders.size());
    for (const auto& [id, builder] : builders)
        ids.push_back(id);
    return ids;
}

Ref<SceneObject> PrefabRegistry::Instantiate(World& world, std::string_view id,
                                             Transform* parent) const {
    return Build(world, id, parent, nullptr);
}

Ref<SceneObject> PrefabRegistry::Instantiate(World& world, std::string_view id,
                                             const glm::vec3& position, const glm::quat& rotation,
                                             Transform* parent) const {
    const Pose pose{position, rotation};
    return Build(world, id, parent, &pose);
}

Ref<SceneObject> PrefabRegistry::Build(World& world, std::string_view id, Transform* parent,
                                       const Pose* pose) const {
    // The map's std::less<> lets find compare a string_view directly, without making a
    // std::string.
    const auto it = builders.find(id);
    if (it == builders.end()) {
        Log::Error("Prefabs: no template named '{}'", id);
        return {};
    }
    // Map entries never move, so the builder may register more templates.
    const PrefabBuilder& builder = it->second;
    // Declared before the root is made and closed only on return, so the pose, or the clean-up in
    // Abandon, comes before the components wake.
    World::BuildScope scope(world);
    SceneObject& root = world.CreateObject(std::string(id), parent);
    try {
        builder(root);
    } catch (const std::exception& e) {
        return Abandon(world, root, id, e.what());
    } catch (...) {
        return Abandon(world, root, id, "an exception that is not a std::exception");
    }
    // Set after the builder, so it replaces a position or rotation the builder gave the root.
    // Without a pose, the builder's own values stay.
    if (pose) {
        root.GetTransform().SetPosition(pose->position);
        root.GetTransform().SetRotation(pose->rotation);
    }
    return Ref<SceneObject>(root);
}

Ref<SceneObject> PrefabRegistry::Abandon(World& world, SceneObject& root, std::string_view id,
                                         std::string_view reason) {
    Log::Error("Prefabs: template '{}' failed to build: {}", id, reason);
    // Inactive, its components stay unwoken when the build scope closes.
    root.SetActive(false);
    world.Destroy(root);
    return {};
}

} // namespace pombel
