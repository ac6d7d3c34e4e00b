#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace pombel {

// Fills a template's root object: components, children, their values.
using PrefabBuilder = std::function<void(SceneObject& root)>;

// Templates ("prefabs") by id, so data records can name them (an item's
// prefab field is such an id). One registry per World, as a system: a test's
// world starts empty, and scene code registers what it needs.
//
// Instantiate makes a root object named after the id, in the parent's scene
// or else the active one, and runs the builder inside a World::BuildScope:
// none of the template's components wakes until the whole template is built,
// then they all get Awake and OnEnable together, in execution order. A
// template built inside a scene builder wakes with the rest of that scene.
class PrefabRegistry : public System {
public:
    // False, with an error, for an empty id or builder, or an id already
    // taken: the first registration stays.
    bool Register(std::string id, PrefabBuilder builder);
    bool Has(std::string_view id) const;
    std::vector<std::string> Ids() const; // sorted

    // An unknown id, or a builder that throws, logs an error naming the id
    // and gives an empty Ref (a half-built template is destroyed unwoken).
    Ref<SceneObject> Instantiate(World& world, std::string_view id,
                                 Transform* parent = nullptr) const;
    // Places the root at a world-space position and rotation, after the
    // builder ran and before anything wakes.
    Ref<SceneObject> Instantiate(World& world, std::string_view id, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent = nullptr) const;

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    Ref<SceneObject> Build(World& world, std::string_view id, Transform* parent,
                           const Pose* pose) const;
    static Ref<SceneObject> Abandon(World& world, SceneObject& root, std::string_view id,
                                    std::string_view reason);

    std::map<std::string, PrefabBuilder, std::less<>> builders;
};

// The world's prefab registry, added on first use.
inline PrefabRegistry& Prefabs(World& world) {
    return world.GetOrAddSystem<PrefabRegistry>();
}

} // namespace pombel
