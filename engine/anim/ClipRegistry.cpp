/*
 * Keeps immutable animation clips in a map sorted by name: Register checks a clip and stores it,
 * Find hands out shared ownership of it, and Clips reaches the one registry of a world.
 */
#include "engine/anim/ClipRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pombel {

bool ClipRegistry::Register(AnimationClip clip) {
    if (clip.name.empty()) {
        Log::Error("Animation: a clip needs a name");
        return false;
    }
    if (!clip.sample) {
        Log::Error("Animation: clip '{}' has no sampler", clip.name);
        return false;
    }
    // The negated test also refuses a NaN length, which `length <= 0` would let through.
    if (!(clip.length > 0.0f)) {
        Log::Error("Animation: clip '{}' needs a positive length, not {}", clip.name, clip.length);
        return false;
    }
    if (clips.contains(clip.name)) {
        Log::Error("Animation: clip '{}' is already registered; the first one stays", clip.name);
        return false;
    }
    // Copied before the move: once the clip has been moved into make_shared, its own name can no
    // longer be relied on for the key.
    std::string name = clip.name;
    clips.emplace(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
    return true;
}

bool ClipRegistry::Has(std::string_view name) const {
    return clips.find(name) != clips.end();
}

std::shared_ptr<const AnimationClip> ClipRegistry::Find(std::string_view name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> ClipRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const auto& [name, clip] : clips)
        names.push_back(name);
    return names;
}

ClipRegistry& Clips(World& world) {
    return world.GetOrAddSystem<ClipRegistry>();
}

} // namespace pombel
