/*
 * Keeps parsed controllers in a map by name and hands out shared pointers to them. Controllers
 * creates the system on first use and fills it from the resource folder; later calls return that
 * same system without reading again. LoadFolder runs each record through the parser and every
 * result through Add, so name clashes follow one rule.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/anim/ClipRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/settings/ConfigService.h"

namespace pombel {

void AnimatorControllerLibrary::LoadFolder(const std::filesystem::path& resourceRoot,
                                           const ClipRegistry& clips) {
    controllers.clear();
    const ResourceLoader loader(resourceRoot);
    auto parsed = loader.LoadAll<std::shared_ptr<AnimatorController>>(
        Folder, [&clips](const ResourceRecord& record) {
            // A bad record leaves the parser as an exception, not as an empty optional.
            return std::optional(ParseAnimatorController(record, clips));
        });
    for (auto& controller : parsed)
        Add(std::move(controller));
}

bool AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return false;
    // emplace changes nothing when the name is taken; `it` then points at the entry added first,
    // whose file the error below names.
    const auto [it, added] = controllers.emplace(controller->name, controller);
    if (!added) {
        Log::Error("Animation: controller '{}' in {} has the name of {}; the first stays",
                   controller->name, controller->file, it->second->file);
    }
    return added;
}

std::shared_ptr<const AnimatorController>
AnimatorControllerLibrary::Get(std::string_view name) const {
    const auto it = controllers.find(name);
    if (it == controllers.end()) {
        Log::Error("Animation: no controller named '{}'", name);
        return nullptr;
    }
    return it->second;
}

bool AnimatorControllerLibrary::Has(std::string_view name) const {
    return controllers.find(name) != controllers.end();
}

std::vector<std::string> AnimatorControllerLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers)
        names.push_back(name);
    return names;
}

AnimatorControllerLibrary& Controllers(World& world) {
    if (auto* existing = world.GetSystem<AnimatorControllerLibrary>()) return *existing;
    auto& library = world.AddSystem<AnimatorControllerLibrary>();
    library.LoadFolder(Config(world).paths.ResourceDir(), Clips(world));
    return library;
}

} // namespace pombel
