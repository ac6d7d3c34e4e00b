#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace pombel {

class SceneObject;
class World;

enum class LoadMode { Single, Additive };

// Progress of an asynchronous scene load or unload. Completes on a later
// frame; the completion callback runs once the scene is built (or gone).
class AsyncOperation {
public:
    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : 0.0f; }
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    void Complete();
    bool done = false;
    std::vector<std::function<void()>> callbacks;
};

using AsyncHandle = std::shared_ptr<AsyncOperation>;

// Named scenes built by registered builders. A load requested during a frame
// takes effect at the end of that frame (so the caller finishes its update);
// outside a frame it takes effect at once. Single loads replace every open
// scene; objects marked to survive loads are kept.
class SceneManager {
public:
    static constexpr const char* SurvivorSceneName = "DontDestroyOnLoad";

    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;
    std::vector<std::string> RegisteredNames() const;

    bool Load(const std::string& name, LoadMode mode = LoadMode::Single);
    AsyncHandle LoadAsync(const std::string& name, LoadMode mode = LoadMode::Single,
                          std::function<void()> onCompleted = {});
    AsyncHandle UnloadAsync(const std::string& name, std::function<void()> onCompleted = {});

    // Open scenes in load order; the survivor scene is not listed.
    std::vector<Scene*> OpenScenes() const;
    Scene* Find(const std::string& name) const;
    // True while the scene is open or a load of it waits to take effect (so
    // two callers that both want it added load it once).
    bool IsOpenOrLoading(const std::string& name) const;
    Scene* ActiveScene() const { return active; }
    bool SetActiveScene(const std::string& name);
    // New objects go to the active scene; with none open an "Untitled" one is made.
    Scene& SceneForNewObjects();

    void DontDestroyOnLoad(SceneObject& object);
    Scene& SurvivorScene();

    // Called by the world at the end of each frame.
    void EndOfFrame();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadMode mode;
        int64_t readyFrame;
        AsyncHandle operation;
    };

    void ApplyLoad(const std::string& name, LoadMode mode);
    void ApplyUnload(const std::string& name);
    Scene& OpenScene(const std::string& name);
    void CloseScene(Scene& scene);

    World& world;
    std::map<std::string, SceneBuilder> builders;
    std::vector<std::unique_ptr<Scene>> scenes; // open scenes in load order
    std::unique_ptr<Scene> survivors;
    Scene* active = nullptr;
    std::vector<Pending> pending;
    int nextHandle = 1;
};

} // namespace pombel
