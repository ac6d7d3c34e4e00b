#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pombel {

// Brings the round's arena: at creation it asks for the arena's play scene
// to be added to the round. The arena is the saved "SelectedPlayLevel"; a
// name that is no arena's play scene (or none) falls back to
// `fallbackPlayLevelName` with one error. The menu's play flow adds the
// arena itself right after "Main"; then the arena is open or loading
// already and nothing more is asked. A round started on its own ("Main"
// straight from the command line, a test) gets its arena from here.
class RoundArena : public Component {
public:
    // Scene data.
    std::vector<std::string> playLevelNames; // every arena's play scene
    std::string fallbackPlayLevelName;

    // The play scene asked for, once awake.
    const std::string& PlayLevelName() const { return playLevelName; }

    void Awake() override;

private:
    std::string playLevelName;
};

} // namespace pombel
