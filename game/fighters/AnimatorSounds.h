#pragma once

#include "engine/core/Component.h"

namespace pombel {

// On a fighter model: the swing animation's "Swing" event plays one of the
// swing cues.
class AnimatorSounds : public Component {
public:
    static constexpr const char* SwingEvent = "Swing";

    void Awake() override;
    // Plays "Swing" followed by a whole number from 1 to 5.
    void Swing();
};

} // namespace pombel
