#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/System.h"

namespace pombel {

class World;

// Procedural clips by name, one registry per world like the prefab registry:
// the code that builds a rig registers the clips that move it, before the
// first controller naming them is loaded.
class ClipRegistry : public System {
public:
    // False, with an error, for an empty name, a missing sampler, a length
    // that is not positive, or a name already taken (the first stays).
    bool Register(AnimationClip clip);
    bool Has(std::string_view name) const;
    // Null when unknown (the caller says why it asked).
    std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const; // sorted

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
};

// The world's clip registry, added on first use.
ClipRegistry& Clips(World& world);

} // namespace pombel
