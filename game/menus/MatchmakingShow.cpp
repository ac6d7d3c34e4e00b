/*
 * Stages a wait on the loading screen: Begin sets both rings turning and schedules a delayed call,
 * that call runs Count, and the end of the count tween calls the caller's callback. The wait and
 * the count share one tween id, so Stop ends whichever is pending with a single kill. The rings
 * carry no id and are killed through their transforms. Between steps the state lives in the tweens
 * and in the widget handles copied into their callbacks.
 */
#include "game/menus/MatchmakingShow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/game_state/PlayerSettings.h"
#include "game/menus/MainMenuWidgets.h"

namespace pombel {

namespace {

constexpr float FullTurn = 360.0f;

void Spin(World& world, const Ref<RectTransform>& ring, float direction) {
    if (!ring) return;
    const float degrees = PlayerSettings::Toned(world, FullTurn) * direction;
    // Incremental loops carry each turn on from where the last ended, and linear easing keeps the
    // speed even across the seam.
    TweenRotateBy(ring->GetTransform(), {0.0f, 0.0f, degrees}, MatchmakingShow::RingTurnSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Incremental);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The count from s to 6 with its drawn easing.
void Count(World& world, const LoadingWidgets& loading, std::function<void()> onDone) {
    if (loading.textTMP) {
        loading.textTMP->SetText(MatchmakingShow::CountingText);
    }
    // The longer text's plate is fitted now, not at the next layout.
    if (loading.textGameobject) {
        if (RectTransform* plate = loading.textGameobject->GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuild(*plate);
    }
    // The integer Range leaves out its upper bound, hence the + 1: Range(2, 6) draws 2 to 5.
    const int start =
        world.random.Range(MatchmakingShow::StartCountMin, MatchmakingShow::StartCountMax + 1);
    const Ease ease = AllEases[world.random.Range(0, MatchmakingShow::EaseChoices)];
    const Ref<Text> label = loading.countTMP;
    if (label) {
        label->Object().SetActive(true);
        label->SetText(MatchmakingShow::CountText(start));
    }
    // Eased values overshoot and reach the end early in float, so the label
    // stays inside start..5 while counting and reads 6 only once it is done.
    const int lastCounted = MatchmakingShow::Players - 1;
    // With a start of 3, a value of 4.7 shows "4/6"; a value of 6.0 is still held at "5/6" until
    // OnComplete writes "6/6".
    TweenHandle count = Tweens(world).FromTo<float>(
        static_cast<float>(start), static_cast<float>(MatchmakingShow::Players),
        MatchmakingShow::CountSeconds, [label, start, lastCounted](const float& value) {
            const int shown = std::clamp(static_cast<int>(std::floor(value)), start, lastCounted);
            if (label) label->SetText(MatchmakingShow::CountText(shown));
        });
    count.SetEase(ease)
        .SetId(MatchmakingShow::TweenId)
        .OnComplete([label, onDone = std::move(onDone)] {
            // Without a label the tween still runs its full time, so onDone follows either way.
            if (label) label->SetText(MatchmakingShow::CountText(MatchmakingShow::Players));
            if (onDone) onDone();
        });
    if (label) count.SetTarget(*label);
}

} // namespace

std::string MatchmakingShow::CountText(int count) {
    return std::to_string(count) + "/" + std::to_string(Players);
}

void MatchmakingShow::Begin(World& world, const LoadingWidgets& loading,
                            std::function<void()> onDone) {
    SetShown(loading.textGameobject, true);
    if (loading.textTMP) loading.textTMP->SetText(SearchingText);
    Spin(world, loading.outerImageRectTransform, -1.0f);
    Spin(world, loading.innerImageRectTransform, 1.0f);
    const float wait = world.random.Range(WaitMinSeconds, WaitMaxSeconds);
    // The delayed call outlives this function's reference parameters, so it keeps the world as a
    // pointer, which must stay valid until then, and the handles as a copy.
    World* w = &world;
    TweenHandle delayed = Tweens(world).DelayedCall(
        wait, [w, loading, onDone = std::move(onDone)] { Count(*w, loading, onDone); });
    delayed.SetUnscaled().SetId(TweenId);
    if (loading.canvasGameobject) delayed.SetTarget(*loading.canvasGameobject);
}

void MatchmakingShow::Stop(World& world, const LoadingWidgets& loading) {
    TweenManager& tweens = Tweens(world);
    tweens.Kill(TweenId);
    SetShown(loading.textGameobject, false);
    if (loading.countTMP) loading.countTMP->Object().SetActive(false);
    for (const Ref<RectTransform>& ring :
         {loading.outerImageRectTransform, loading.innerImageRectTransform}) {
        // The rings loop endlessly and would keep turning if they were not killed here.
        if (ring) tweens.Kill(ring->GetTransform());
    }
}

} // namespace pombel
