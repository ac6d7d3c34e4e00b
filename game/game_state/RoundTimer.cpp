#include "game/game_state/RoundTimer.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/core/World.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

int RoundTimer::ShownSeconds(float seconds) {
    const int whole = static_cast<int>(std::ceil(seconds));
    // (-1, 0] shows 00:00, never "-0" or a negative count.
    return whole < 0 ? 0 : whole;
}

std::string RoundTimer::FormatTime(float seconds) {
    return fmt::format("00:{:02d}", ShownSeconds(seconds));
}

void RoundTimer::SetOutline(float width) {
    if (!timerText) return;
    // The text's material is the font's shared one: every text drawn with the
    // font changes with it.
    if (auto material = timerText->GetMaterial()) material->SetFloat(OutlineProperty, width);
}

void RoundTimer::StartTimer() {
    timerStarted = true;
    timeLeft = roundTime;
    SetOutline(0.0f);
}

void RoundTimer::Update() {
    if (!timerStarted) return;
    if (timeLeft <= 0.0f) {
        EndRound();
    } else {
        timeLeft -= GetTime().deltaTime;
    }
    Refresh();
}

void RoundTimer::Refresh() {
    // The text changes once a second: format and lay it out only then.
    const int shown = ShownSeconds(timeLeft);
    if (timerText && shown != shownSeconds) {
        shownSeconds = shown;
        timerText->SetText(FormatTime(timeLeft));
    }
    if (!didAnimate && timeLeft <= EmphasisFromSeconds) {
        SetOutline(EmphasisOutline);
        didAnimate = true;
        // Never killed: it ends with the display when the scene goes.
        if (timerRect) {
            const float scale = PlayerSettings::Toned(GetWorld(), EmphasisScale, 1.0f);
            TweenScale(timerRect->GetTransform(), scale, EmphasisHalfCycle)
                .SetLoops(EndlessLoops, LoopType::Yoyo);
        }
    }
}

void RoundTimer::EndRound() {
    World& world = GetWorld();
    if (GameManager* game = GameManager::Instance(world)) game->GameEnd();
    NotifyRoundEnd(world);
    // Gone at the end of the frame: this tick still finishes, and the round
    // ends exactly once.
    Destroy();
}

} // namespace pombel
