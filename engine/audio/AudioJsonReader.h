#pragma once

#include "engine/core/JsonFields.h"

namespace pombel {

// The old name of the engine's shared field reader, still used by the sound
// bank; new code uses JsonFields.
class AudioJsonReader : public JsonFields {
public:
    using JsonFields::JsonFields;
};

} // namespace pombel
