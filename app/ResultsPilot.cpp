/*
 * Taps through a round's results: each Drive call either releases the last press or asks Next for
 * a button, which puts a reward pop-up first, then the video, then continue. Choices alternate by
 * counters, not by chance, so a run of several rounds covers both branches and repeats the same
 * way.
 */
#include "app/ResultsPilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/round_ui/InGameUIManager.h"

namespace pombel {

namespace {

// The button of a widget holder (its face carries it).
Button* ButtonOf(const Ref<SceneObject>& holder) {
    return holder ? holder->GetComponentInChildren<Button>() : nullptr;
}

bool Takes(const Button* button) {
    return button && button->IsInteractable();
}

} // namespace

void ResultsPilot::Drive(World& world, NullWindow& window) {
    // The release takes a frame of its own at the pressed point, and nothing new is chosen until
    // it is done.
    if (releaseDue) {
        window.ReleasePointer(Input::MousePointerId, tapAt);
        releaseDue = false;
        return;
    }
    InGameUIManager* current = InGameUIManager::Instance(world);
    if (!current) return;
    // A different overlay means a new round. It is counted on first sight, before the round ends,
    // so the count includes the round in play.
    if (overlay != current) {
        overlay = current;
        ++rounds;
        watched = false;
    }
    if (!current->RoundEnded()) return;
    if (Button* button = Next(*current)) Tap(window, *button);
}

// What the results want pressed now, if anything.
Button* ResultsPilot::Next(InGameUIManager& results) {
    ResultsWidgets& w = results.results;
    const bool popupUp = w.unlockGameobject && w.unlockGameobject->ActiveInHierarchy();
    Button* ok = w.okButtonRectTransform ? ButtonOf(w.okButtonRectTransform->Object()) : nullptr;
    if (popupUp && Takes(ok)) {
        const bool gear = results.currentSO && results.currentSO->type == BattlePassItemType::Gear;
        if (!gear) return ok;
        Button* equip = ButtonOf(w.equipButtonGameobject);
        // The counter goes up before the test, so the 1st and 3rd gear rewards are equipped and
        // the 2nd and 4th just confirmed. It goes up even if the equip button takes no press, and
        // OK is used then.
        return ++gearRewards % 2 == 1 && Takes(equip) ? equip : ok;
    }
    // Rounds 1, 3 and 5 watch the video, the even ones skip it. The watched flag limits it to one
    // press per round.
    const bool videoRound = rounds % 2 == 1;
    Button* video = ButtonOf(w.videoButtonGameobject);
    if (videoRound && !watched && w.videoButtonGameobject &&
        w.videoButtonGameobject->ActiveInHierarchy() && Takes(video)) {
        watched = true;
        return video;
    }
    // Null means nothing can be pressed yet; Drive asks again next frame.
    Button* next = w.continueButton.Get();
    return Takes(next) ? next : nullptr;
}

void ResultsPilot::Tap(NullWindow& window, const Button& button) {
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return;
    tapAt = rect->ScreenRect().Centre();
    window.PressPointer(Input::MousePointerId, tapAt);
    releaseDue = true;
}

} // namespace pombel
