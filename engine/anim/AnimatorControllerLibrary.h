#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/System.h"

namespace pombel {

class ClipRegistry;
class World;

// The world's animation controllers by name: every record of the resource
// folder Animation/, parsed once against the world's clips. A malformed
// record is logged as an error naming its file (by the resource loader) and
// left out; the rest load.
class AnimatorControllerLibrary : public System {
public:
    static constexpr const char* Folder = "Animation";

    // Reads <resourceRoot>/Animation/, replacing whatever was loaded.
    void LoadFolder(const std::filesystem::path& resourceRoot, const ClipRegistry& clips);
    // Adds one parsed controller (tests, tools); false when the name is taken.
    bool Add(std::shared_ptr<const AnimatorController> controller);

    // Null, with an error naming it, when there is no such controller.
    std::shared_ptr<const AnimatorController> Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const; // sorted

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

// The world's controllers, loaded from the run's resource folder on first
// use: register the clips they name (ClipRegistry) before asking.
AnimatorControllerLibrary& Controllers(World& world);

} // namespace pombel
