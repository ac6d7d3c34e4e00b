#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Has no behaviour; scene data may carry it on labels.
class TextWorldOffset : public Component {};

} // namespace pombel
