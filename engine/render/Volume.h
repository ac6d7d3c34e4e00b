#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/VolumeProfile.h"

namespace pombel {

// Applies its profile's post-processing to every screen camera while it is
// enabled on an active object (one global volume at a time: the first one
// found wins).
class Volume : public Component {
public:
    std::shared_ptr<VolumeProfile> profile = std::make_shared<VolumeProfile>();
};

} // namespace pombel
