#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/System.h"
#include "engine/render/FrameScene.h"

namespace pombel {

class Material;
class Mesh;
class Renderer;
class SceneObject;
class Texture;
class World;

// Where the icon camera stands, in the model root's own space, so one pose
// frames every item built the same way.
struct IconPose {
    glm::vec3 position{0.0f, 1.0f, 3.0f};
    glm::vec3 target{0.0f, 0.5f, 0.0f};
    float fieldOfView = 30.0f;
    int size = 128;             // the icon is size x size pixels
    glm::vec4 background{0.0f}; // transparent
};

// Icons rendered from models: the model's meshes alone (no ground, sky, fog
// or shadows) on a transparent background, drawn once into a render-target
// texture and kept under a key (an item's id). The texture is there at once
// for materials and interface images; it is drawn before the next frame's
// cameras (RenderWorld). The model is copied when asked for, so it may be
// destroyed straight after. Reach it with IconSnapshots::Of(world).
class IconSnapshots : public System {
public:
    static IconSnapshots& Of(World& world);

    // Off where nothing is ever drawn (headless runs): Request then makes
    // nothing and gives null, so callers skip building models for icons.
    void SetEnabled(bool value) { enabled = value; }
    bool Enabled() const { return enabled; }

    // The icon under `key`, made from the model under `root` the first time.
    std::shared_ptr<Texture> Request(const std::string& key, SceneObject& root,
                                     const IconPose& pose = {});
    // Null when no icon has that key.
    std::shared_ptr<Texture> Find(const std::string& key) const;
    size_t PendingCount() const { return pending.size(); }
    // Draws the icons asked for since the last call (RenderWorld calls it).
    void RenderPending(Renderer& renderer);

private:
    struct Job {
        FrameScene frame;
        // The model's meshes and materials, alive until the icon is drawn.
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<std::shared_ptr<Material>> materials;
    };

    World* world = nullptr;
    bool enabled = true;
    std::unordered_map<std::string, std::shared_ptr<Texture>> icons;
    std::vector<Job> pending;
};

} // namespace pombel
