/*
 * Opens, fills and closes scenes by name. Deferred requests wait in `pending`; EndOfFrame takes
 * them out once their readyFrame is reached and hands them to ApplyLoad or ApplyUnload, while a
 * plain Load outside a frame goes straight to ApplyLoad. OpenScene and CloseScene keep the list of
 * open scenes, and `active` is either null or one of them. The survivor scene is kept outside that
 * list, so loads that close everything never reach it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pombel {

namespace {
// A scene whose builder keeps loading scenes at the end of every load would
// otherwise never let the frame end.
constexpr int MaxLoadsPerFrame = 32;
} // namespace

// A callback added after completion runs at once, so it is not lost. Empty ones are dropped here,
// which lets LoadAsync and UnloadAsync pass on their default argument unchecked.
void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done) {
        callback();
    } else {
        callbacks.push_back(std::move(callback));
    }
}

// `done` is set first so that a callback calling OnCompleted again runs the new one directly
// instead of adding to the list. Moving the list out means each callback fires once.
void AsyncOperation::Complete() {
    done = true;
    auto pendingCallbacks = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : pendingCallbacks)
        callback();
}

SceneManager::SceneManager(World& world) : world(world) {}
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return builders.count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders)
        names.push_back(name);
    return names;
}

// True means the load was accepted, not that the scene is open yet: inside a frame it is only
// queued, with the current frame as readyFrame, for that frame's EndOfFrame.
bool SceneManager::Load(const std::string& name, LoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' cannot be loaded: no such scene is registered.", name);
        return false;
    }
    if (world.InFrame()) {
        pending.push_back({Pending::Kind::Load, name, mode, world.time.frameCount, nullptr});
    } else {
        ApplyLoad(name, mode);
    }
    return true;
}

AsyncHandle SceneManager::LoadAsync(const std::string& name, LoadMode mode,
                                    std::function<void()> onCompleted) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' cannot be loaded: no such scene is registered.", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->OnCompleted(std::move(onCompleted));
    // Never within the frame that asked: at the end of the next one.
    pending.push_back({Pending::Kind::Load, name, mode, world.time.frameCount + 1, operation});
    return operation;
}

// The name is looked up again when the job runs. If the scene has been closed by then, ApplyUnload
// does nothing and the operation still completes.
AsyncHandle SceneManager::UnloadAsync(const std::string& name, std::function<void()> onCompleted) {
    if (!Find(name)) {
        Log::Error("Scene '{}' cannot be unloaded: it is not open.", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->OnCompleted(std::move(onCompleted));
    pending.push_back(
        {Pending::Kind::Unload, name, LoadMode::Additive, world.time.frameCount + 1, operation});
    return operation;
}

std::vector<Scene*> SceneManager::OpenScenes() const {
    std::vector<Scene*> open;
    for (const auto& s : scenes)
        open.push_back(s.get());
    return open;
}

// With two open scenes of one name the older is returned, as `scenes` is in load order.
Scene* SceneManager::Find(const std::string& name) const {
    for (const auto& s : scenes) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

bool SceneManager::IsOpenOrLoading(const std::string& name) const {
    if (Find(name)) return true;
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
        return p.kind == Pending::Kind::Load && p.name == name;
    });
}

bool SceneManager::SetActiveScene(const std::string& name) {
    Scene* scene = Find(name);
    if (!scene) {
        Log::Error("Scene '{}' cannot be made active: it is not open.", name);
        return false;
    }
    active = scene;
    return true;
}

Scene& SceneManager::SceneForNewObjects() {
    // "Untitled" is opened directly, without a builder, so it needs no registration and starts
    // empty.
    if (!active) active = &OpenScene("Untitled");
    return *active;
}

Scene& SceneManager::SurvivorScene() {
    // Made on first use. Handle 0 cannot clash with an open scene because nextHandle starts at 1.
    if (!survivors) survivors = std::make_unique<Scene>(world, SurvivorSceneName, 0);
    return *survivors;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    Scene& target = SurvivorScene();
    // The whole tree moves: an object cannot outlive the root that holds it.
    std::vector<Transform*> stack{&object.GetTransform().Root()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->Object().scene = &target;
        for (Transform* child : t->Children())
            stack.push_back(child);
    }
}

// Each round applies the first queued job that is due. Load in frame 10 gives readyFrame 10 and is
// due at the end of that frame; LoadAsync in frame 10 gives 11. Jobs left over after the last
// round stay queued and are still due next frame, since the test is `<=`.
void SceneManager::EndOfFrame() {
    for (int round = 0; round < MaxLoadsPerFrame; ++round) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.readyFrame <= world.time.frameCount;
        });
        if (ready == pending.end()) return;
        // The job is moved out and erased before it runs: a builder or callback may queue more
        // work, and growing `pending` would invalidate both the iterator and a reference to the
        // name.
        Pending job = std::move(*ready);
        pending.erase(ready);
        if (job.kind == Pending::Kind::Load) {
            ApplyLoad(job.name, job.mode);
        } else {
            ApplyUnload(job.name);
        }
        // Plain loads carry no operation. The rest complete only after the builder has returned or
        // the scene is gone.
        if (job.operation) job.operation->Complete();
    }
    Log::Error("More than {} scene loads in one frame; the rest wait for the next frame.",
               MaxLoadsPerFrame);
}

void SceneManager::ApplyLoad(const std::string& name, LoadMode mode) {
    auto builder = builders.find(name);
    if (builder == builders.end()) return;
    // Newest scene first. The list is tested afresh each time because closing a scene can run code
    // that opens another.
    if (mode == LoadMode::Single) {
        while (!scenes.empty())
            CloseScene(*scenes.back());
        active = nullptr;
    }
    Scene& scene = OpenScene(name);
    // Set before the builder runs, so SceneForNewObjects already returns this scene during a
    // Single load. An Additive load leaves an existing active scene in place.
    if (mode == LoadMode::Single || !active) active = &scene;
    // Lives to the end of the function, so the scope covers the whole builder call.
    World::BuildScope build(world);
    builder->second(scene);
}

void SceneManager::ApplyUnload(const std::string& name) {
    if (Scene* scene = Find(name)) CloseScene(*scene);
}

// Names are not checked for duplicates: loading an open scene additively gives a second one with
// its own handle. Scenes are held by pointer, so references stay valid when the vector grows.
Scene& SceneManager::OpenScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(world, name, nextHandle++));
    return *scenes.back();
}

void SceneManager::CloseScene(Scene& scene) {
    // An OnDestroy may create objects in the closing scene; kill until none is left.
    while (world.KillScene(&scene))
        world.FreeDead();
    // Read after the kills, as an OnDestroy may have changed the active scene, and before the
    // erase frees `scene`. The oldest scene still open then takes over.
    const bool wasActive = active == &scene;
    std::erase_if(scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (wasActive) active = scenes.empty() ? nullptr : scenes.front().get();
}

} // namespace pombel
