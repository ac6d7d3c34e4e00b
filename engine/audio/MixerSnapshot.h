#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pombel {

// A saved mix: the volume (linear, 0..1) of each group it names. Groups a
// snapshot does not name keep their volume when the mixer moves to it.
struct MixerSnapshot {
    std::string name;
    std::vector<std::pair<std::string, float>> volumes;
};

} // namespace pombel
