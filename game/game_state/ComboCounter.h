#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class RectTransform;
class Text;
class WidgetGroup;
class World;

// The player's kill streak: each monster the player slays adds one and
// refills the window; when the window runs out the combo ends. Shown on the
// round overlay as a number that pulses and a bar that slides out as the
// window runs down. Reports every running frame to the statistics.
class ComboCounter : public Component {
public:
    // The round's combo counter, or null.
    static ComboCounter* Instance(World& world);

    float timeToReset = 3.0f; // the window, seconds (scene data)
    float timeLeft = 0.0f;
    int comboCount = 0;
    bool isCounting = false;
    bool countChanged = false;
    Ref<RectTransform> comboRectTransform;
    Ref<RectTransform> comboTimer;
    Ref<WidgetGroup> comboCanvasGroup;
    Ref<Text> comboTMP;

    void Awake() override;
    void Update() override;

    // The player's own weapon slew a monster.
    void EnemySlain();
    // Stops counting and hides the display.
    void GameEnd();

    static constexpr float PulseScale = 1.07f;
    static constexpr float PulseHalfSeconds = 0.1f;
    static constexpr int PulseLoops = 2;

private:
    void SetShown(bool shown);
    void Pulse();
    void PlaceBar();
};

} // namespace pombel
