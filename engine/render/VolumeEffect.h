#pragma once

namespace pombel {

// One post-processing effect of a volume profile. Effects are told apart by
// their type (VolumeProfile::TryGet).
class VolumeEffect {
public:
    virtual ~VolumeEffect() = default;
    bool active = true;
};

} // namespace pombel
