#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class RectTransform;
class Text;

// The clock of a round: counts down once started, shows "00:" and the
// seconds left (rounded up), throbs in the last ten seconds, and at zero ends
// the round for everyone in a fixed order, once, then removes itself.
class RoundTimer : public Component {
public:
    Ref<RectTransform> timerRect;
    Ref<Text> timerText;
    float roundTime = 60.0f; // scene data
    float timeLeft = 0.0f;
    bool timerStarted = false;
    bool didAnimate = false;

    void StartTimer();
    void Update() override;

    // "00:" and the smallest whole number not below `seconds`, two digits at least.
    static std::string FormatTime(float seconds);
    // The whole seconds the display shows for `seconds` left.
    static int ShownSeconds(float seconds);

    static constexpr float EmphasisFromSeconds = 10.0f;
    static constexpr float EmphasisScale = 1.3f;
    static constexpr float EmphasisHalfCycle = 0.5f;
    static constexpr float EmphasisOutline = 0.99f;
    static constexpr const char* OutlineProperty = "_OutlineWidth";

private:
    void EndRound();
    int shownSeconds = -1; // what the text shows now; none yet
    void Refresh();
    void SetOutline(float width);
};

} // namespace pombel
