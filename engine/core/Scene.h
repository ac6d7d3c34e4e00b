#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pombel {

class SceneObject;
class Transform;
class World;

// One open scene: a name and the objects created in it.
class Scene {
public:
    Scene(World& world, std::string name, int handle)
        : world(&world), name(std::move(name)), handle(handle) {}

    const std::string& Name() const { return name; }
    int Handle() const { return handle; }
    World& GetWorld() const { return *world; }
    bool IsLoaded() const { return loaded; }

    // Creates an object in this scene, optionally under `parent`.
    SceneObject& CreateObject(std::string objectName, Transform* parent = nullptr);
    std::vector<SceneObject*> RootObjects() const;

private:
    friend class SceneManager;
    World* world;
    std::string name;
    int handle;
    bool loaded = true;
};

// Builds a scene's content; scene data lives in these functions.
using SceneBuilder = std::function<void(Scene&)>;

} // namespace pombel
