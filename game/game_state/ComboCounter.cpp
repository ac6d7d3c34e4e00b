#include "game/game_state/ComboCounter.h"

#include <string>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/game_state/ComboState.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/StatTracker.h"

namespace pombel {

ComboCounter* ComboCounter::Instance(World& world) {
    return InstanceOf<ComboCounter>(world);
}

void ComboCounter::Awake() {
    Instances(GetWorld()).Set(*this);
    SetShown(false);
    if (comboTMP) comboTMP->SetText("0");
}

void ComboCounter::SetShown(bool shown) {
    if (comboCanvasGroup) comboCanvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
}

void ComboCounter::EnemySlain() {
    SetShown(true);
    isCounting = true;
    countChanged = true;
    ++comboCount;
    if (comboTMP) comboTMP->SetText(std::to_string(comboCount));
    timeLeft = timeToReset;
}

void ComboCounter::GameEnd() {
    isCounting = false;
    SetShown(false);
}

// Up and back once (0.2 s); a slay during a pulse restarts it from rest.
void ComboCounter::Pulse() {
    if (!comboRectTransform) return;
    Transform& display = comboRectTransform->GetTransform();
    Tweens(GetWorld()).Kill(display);
    display.SetLocalScale(glm::vec3(1.0f));
    TweenScale(display, PlayerSettings::Toned(GetWorld(), PulseScale, 1.0f), PulseHalfSeconds)
        .SetLoops(PulseLoops, LoopType::Yoyo);
}

// A full window rests in place; an empty one has slid one bar width left.
void ComboCounter::PlaceBar() {
    if (!comboTimer) return;
    const float used = 1.0f - timeLeft / timeToReset;
    comboTimer->SetAnchoredPosition({-used * comboTimer->Size().x, 0.0f});
}

void ComboCounter::Update() {
    if (!isCounting) return;
    if (countChanged) Pulse();
    PlaceBar();
    // The report comes before the window check: the frame a combo ends in
    // still reports it.
    if (StatTracker* stats = StatTracker::Instance(GetWorld()))
        stats->ComboUpdate(ComboState(comboCount, countChanged, timeLeft / timeToReset));
    if (timeLeft <= 0.0f) {
        isCounting = false;
        comboCount = 0;
        SetShown(false);
    } else {
        timeLeft -= GetTime().deltaTime;
        countChanged = false;
    }
}

} // namespace pombel
