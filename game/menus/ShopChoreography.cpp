/*
 * Moves the shop's parts through opening, closing, the offline prompt and the buy view, and
 * flashes the labels when money is short. The handles, the screen size and the labels' rests live
 * in the UIManager passed in. Sheets are open at y 0 and wait at minus the scaled height; the back
 * buttons wait at x equal to the scaled width. Each transition switches the shop's input off
 * before its moves and chains later steps through landing callbacks; all but Hide end by switching
 * it on again. Remember has to run before the first flash of a balance.
 */
#include "game/menus/ShopChoreography.h"

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/SoundCues.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/UIManager.h"

namespace pombel {

namespace {

// A move of a part that may be missing; `done` runs when it lands.
void MoveY(const Ref<RectTransform>& rect, float to, float seconds, Ease ease, float delay,
           std::function<void()> done = {}) {
    // Without the part no tween starts and `done` is not called, so whatever is chained on it does
    // not happen either.
    if (!rect) return;
    TweenHandle tween = TweenAnchorPosY(*rect, to, seconds).SetEase(ease).SetDelay(delay);
    if (done) tween.OnComplete(std::move(done));
}

void MoveX(const Ref<RectTransform>& rect, float to, float seconds, Ease ease, float delay,
           std::function<void()> done = {}) {
    if (!rect) return;
    TweenHandle tween = TweenAnchorPosX(*rect, to, seconds).SetEase(ease).SetDelay(delay);
    if (done) tween.OnComplete(std::move(done));
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetActive(const Ref<RectTransform>& rect, bool active) {
    if (rect) rect->Object().SetActive(active);
}

// The shop's input, switched through a handle that outlives nothing.
std::function<void()> InputOn(UIManager& ui) {
    const Ref<UIManager> self(&ui);
    return [self] {
        if (self) self->shop.SetInteractable(true);
    };
}

bool HasNetwork(World& world) {
    const Platform* platform = Platform::Of(world);
    return !platform || platform->GetWindow().Reachability() != NetworkReachability::NotReachable;
}

void Spin(const Ref<RectTransform>& ring, float degreesPerSecond) {
    if (!ring) return;
    // The tween lasts 1 second, so its angle is also the speed: 90 makes a quarter turn each
    // second, and Incremental starts each loop where the last one ended. Linear keeps the speed
    // even across loops. It runs until StopSpin kills it by this transform.
    const float degrees = PlayerSettings::Toned(ring->GetWorld(), degreesPerSecond);
    TweenRotateBy(ring->Object().GetTransform(), {0.0f, 0.0f, degrees}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Incremental);
}

void StopSpin(World& world, const Ref<RectTransform>& ring) {
    if (ring) Tweens(world).Kill(ring->Object().GetTransform());
}

// Puts a rectangle at its rest and shakes it there; a shake always ends
// where it started.
void ShakeAtRest(World& world, RectTransform& rect, glm::vec2 rest) {
    const ShopMotion& m = ShopMotion::Default();
    // A shake cut short leaves the rectangle off its place, and the next one would take that as
    // its start. So callers kill the old tween first and this line resets the position: a label
    // stopped 6 units to the right is back at `rest` before it shakes again.
    rect.SetAnchoredPosition(rest);
    ShakeDef def;
    def.duration = m.shakeSeconds;
    const float strength = PlayerSettings::Toned(world, m.shakeStrength);
    def.strength = glm::vec3(strength, strength, 0.0f);
    def.vibrato = m.shakeVibrato;
    def.randomness = m.shakeRandomness;
    def.snapping = false;
    def.fadeOut = true;
    RectTransform* moved = &rect;
    Tweens(world)
        .Shake([moved] { return moved->AnchoredPosition(); },
               [moved](const glm::vec2& p) { moved->SetAnchoredPosition(p); }, def)
        .SetTarget(rect);
}

// Kills what runs on a label and its rectangle, puts it back at its rest in
// white, flashes it red and back (and shakes it when asked).
void Flash(World& world, const Ref<Text>& label, glm::vec2 rest, bool shake) {
    if (!label) return;
    const ShopMotion& m = ShopMotion::Default();
    TweenManager& tweens = Tweens(world);
    Text& text = *label;
    RectTransform* rect = text.Object().GetComponent<RectTransform>();
    tweens.Kill(text);
    if (rect) tweens.Kill(*rect);
    // Reset after the kill and before the new tween starts, since a yoyo swings back to the colour
    // it began with; a flash begun on a half-red label would return to half red.
    text.SetColor(m.restColor);
    tweens
        .To<glm::vec4>([&text] { return text.Color(); },
                       [&text](const glm::vec4& c) { text.SetColor(c); }, m.flashColor,
                       m.flashSeconds)
        .SetLoops(m.flashLoops, LoopType::Yoyo)
        .SetTarget(text);
    // `rest` is read only for a shake, so a caller that asks for none can pass {}.
    if (shake && rect) ShakeAtRest(world, *rect, rest);
}

glm::vec2 RestOf(const Ref<Text>& label) {
    if (!label) return glm::vec2(0.0f);
    const RectTransform* rect = label->Object().GetComponent<RectTransform>();
    return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

} // namespace

const ShopMotion& ShopMotion::Default() {
    static const ShopMotion motion{};
    return motion;
}

// Call this while both labels are at rest: a position read in the middle of a shake would become
// the place each later shake returns to. A missing label gives zero, which goes unused because
// Flash returns early without a label.
void ShopChoreography::Remember(UIManager& ui) {
    ui.crownsRest = RestOf(ui.crownsTMP);
    ui.gutosRest = RestOf(ui.gutosTMP);
}

// Sets the places directly, without tweens. Only PlacePromptClosed kills running tweens, so the
// other parts must not be moving, or their tweens would write over these positions. With a scaled
// height of 1920 the sheets wait at y -1920, and Show brings them up to 0.
void ShopChoreography::PlaceClosed(UIManager& ui) {
    const float height = ui.scaledHeight;
    const float width = ui.scaledWidth;
    const ShopShellWidgets& s = ui.shopShell;
    ui.shop.SetShown(false);
    ui.shop.SetInteractable(false);
    auto placeY = [](const Ref<RectTransform>& rect, float y) {
        if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    };
    auto placeX = [](const Ref<RectTransform>& rect, float x) {
        if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    };
    placeY(ui.shop.backgroundRectTransform, -height);
    placeY(ui.shop.scrollViewRectTransform, -height);
    SetActive(ui.shop.scrollViewRectTransform, false);
    placeX(ui.shop.backButtonRectTransform, width);
    placeY(s.noInternetRectTransform, -height);
    SetActive(s.spinnerGameobject, false);
    PlacePromptClosed(ui);
    placeY(s.buyButton, -height);
    SetActive(s.buyButton, false);
    placeX(s.buyBackButton, width);
}

void ShopChoreography::PlacePromptClosed(UIManager& ui) {
    const ShopShellWidgets& s = ui.shopShell;
    TweenManager& tweens = Tweens(ui.GetWorld());
    // A prompt still moving would land after the placing.
    if (RectTransform* prompt = s.noInternetPromptRectTransform.Get()) {
        tweens.Kill(*prompt);
        prompt->SetAnchoredPosition({prompt->AnchoredPosition().x, -ui.scaledHeight});
        prompt->Object().SetActive(false);
    }
    if (RectTransform* ok = s.noInternetOkButtonRectTransform.Get()) {
        tweens.Kill(*ok);
        ok->SetAnchoredPosition({ok->AnchoredPosition().x, 0.0f});
    }
}

void ShopChoreography::OfferAreaIn(UIManager& ui, float listDelay) {
    const ShopMotion& m = ShopMotion::Default();
    const ShopShellWidgets& s = ui.shopShell;
    // Looked up on each call, so coming back from the buy view can change between the offers and
    // the offline notice. `listDelay` applies to the list only; the notice uses openDelay.
    if (HasNetwork(ui.GetWorld())) {
        SetActive(ui.shop.scrollViewRectTransform, true);
        MoveY(ui.shop.scrollViewRectTransform, 0.0f, m.sheetSeconds, DefaultEase, listDelay);
        return;
    }
    SetActive(s.spinnerGameobject, true);
    Spin(s.spinnerOuterRectTransform, -m.spinnerDegreesPerSecond);
    Spin(s.spinnerInnerRectTransform, m.spinnerDegreesPerSecond);
    MoveY(s.noInternetRectTransform, 0.0f, m.sheetSeconds, DefaultEase, m.openDelay);
    const Ref<UIManager> self(&ui);
    // The id lets Hide cancel just this call, and unscaled time keeps the wait the same under a
    // changed time scale. The handle is checked because the menu may be gone by then.
    Tweens(ui.GetWorld())
        .DelayedCall(m.promptAfterSeconds,
                     [self] {
                         if (self) self->ShowShopInternet();
                     })
        .SetId(ShopMotion::PromptTweenId)
        .SetUnscaled()
        .SetTarget(ui);
}

void ShopChoreography::Show(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    ui.HideMenu();
    ui.shop.SetShown(true);
    ui.shop.SetInteractable(false);
    MoveY(ui.shop.backgroundRectTransform, 0.0f, m.sheetSeconds, DefaultEase, m.openDelay);
    OfferAreaIn(ui, m.openDelay);
    MoveX(ui.shop.backButtonRectTransform, m.backButtonX, m.backButtonSeconds, Ease::OutBack,
          m.backButtonDelay, InputOn(ui));
}

void ShopChoreography::Hide(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    World& world = ui.GetWorld();
    // Cancelled first, or a shop closed before promptAfterSeconds had passed would still open the
    // prompt after the player left.
    Tweens(world).Kill(ShopMotion::PromptTweenId);
    ui.shop.SetInteractable(false);
    MoveX(ui.shop.backButtonRectTransform, ui.scaledWidth, m.backButtonSeconds, Ease::InBack, 0.0f);
    const float down = -ui.scaledHeight;
    const Ref<UIManager> self(&ui);
    const ShopShellWidgets shell = ui.shopShell;
    // The notice, the list and the background share one duration and delay, so they land together,
    // whichever of the first two was open. The rings keep turning until the notice has landed.
    MoveY(shell.noInternetRectTransform, down, m.sheetSeconds, Ease::InQuad, m.closeDelay,
          [self, shell] {
              if (!self) return;
              SetActive(shell.spinnerGameobject, false);
              StopSpin(self->GetWorld(), shell.spinnerOuterRectTransform);
              StopSpin(self->GetWorld(), shell.spinnerInnerRectTransform);
          });
    const Ref<RectTransform> list = ui.shop.scrollViewRectTransform;
    MoveY(list, down, m.sheetSeconds, Ease::InQuad, m.closeDelay,
          [list] { SetActive(list, false); });
    // The canvas has its own handle, so it is hidden even when the UIManager is gone. It goes
    // before ShowMenu brings the main menu back.
    const Ref<SceneObject> shown = ui.shop.canvasGameobject;
    MoveY(ui.shop.backgroundRectTransform, down, m.sheetSeconds, Ease::InQuad, m.closeDelay,
          [self, shown] {
              SetActive(shown, false);
              if (!self) return;
              // A prompt left open must not show over the next opening's offers.
              PlacePromptClosed(*self.Get());
              self->ShowMenu();
          });
}

void ShopChoreography::ShowInternet(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    const ShopShellWidgets& s = ui.shopShell;
    ui.shop.SetInteractable(false);
    SetActive(s.noInternetPromptRectTransform, true);
    const Ref<RectTransform> ok = s.noInternetOkButtonRectTransform;
    const std::function<void()> on = InputOn(ui);
    // The button starts to move only when the prompt has landed, and input returns only when the
    // button lands, so the prompt cannot be answered halfway.
    MoveY(s.noInternetPromptRectTransform, 0.0f, m.promptSeconds, Ease::OutBack, 0.0f,
          [ok, on, m] { MoveY(ok, m.okButtonY, m.okSeconds, Ease::OutQuint, 0.0f, on); });
}

void ShopChoreography::HideInternet(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    const ShopShellWidgets& s = ui.shopShell;
    ui.shop.SetInteractable(false);
    const Ref<RectTransform> prompt = s.noInternetPromptRectTransform;
    const std::function<void()> on = InputOn(ui);
    const float down = -ui.scaledHeight;
    // ShowInternet in reverse: the button goes back first, then the prompt drops. The notice and
    // its turning rings stay as they are; Hide is what stops them.
    MoveY(s.noInternetOkButtonRectTransform, 0.0f, m.okSeconds, Ease::InQuint, 0.0f,
          [prompt, on, down, m] {
              MoveY(prompt, down, m.promptSeconds, Ease::InBack, 0.0f, [prompt, on] {
                  on();
                  SetActive(prompt, false);
              });
          });
}

void ShopChoreography::ShowEquip(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    ui.shop.SetInteractable(false);
    MoveX(ui.shop.backButtonRectTransform, ui.scaledWidth, m.backButtonSeconds, Ease::InBack, 0.0f);
    const float down = -ui.scaledHeight;
    const Ref<RectTransform> list = ui.shop.scrollViewRectTransform;
    MoveY(list, down, m.sheetSeconds, Ease::InQuad, m.closeDelay,
          [list] { SetActive(list, false); });
    const Ref<RectTransform> buy = ui.shopShell.buyButton;
    const Ref<RectTransform> buyBack = ui.shopShell.buyBackButton;
    const std::function<void()> on = InputOn(ui);
    // The buy controls wait until the background has landed. Both then take buySeconds with no
    // delay, so switching input on at the back button's landing covers the two of them.
    MoveY(ui.shop.backgroundRectTransform, down, m.sheetSeconds, Ease::InQuad, m.closeDelay,
          [buy, buyBack, on, m] {
              SetActive(buy, true);
              MoveY(buy, 0.0f, m.buySeconds, Ease::OutBack, 0.0f);
              MoveX(buyBack, m.backButtonX, m.buySeconds, Ease::OutBack, 0.0f, on);
          });
}

void ShopChoreography::HideEquip(UIManager& ui) {
    const ShopMotion& m = ShopMotion::Default();
    ui.shop.SetInteractable(false);
    MoveY(ui.shopShell.buyButton, -ui.scaledHeight, m.buySeconds, Ease::InBack, 0.0f);
    const Ref<UIManager> self(&ui);
    // The buy button leaves with the same timing, so this one callback follows both. OfferAreaIn
    // then checks the network again and, when online, switches on the list that ShowEquip switched
    // off; input stays off until the shop's own back button has landed.
    MoveX(ui.shopShell.buyBackButton, ui.scaledWidth, m.buySeconds, Ease::InBack, 0.0f, [self, m] {
        if (!self) return;
        UIManager& menu = *self.Get();
        SetActive(menu.shopShell.buyButton, false);
        MoveY(menu.shop.backgroundRectTransform, 0.0f, m.sheetSeconds, DefaultEase, 0.0f);
        OfferAreaIn(menu, 0.0f);
        MoveX(menu.shop.backButtonRectTransform, m.backButtonX, m.backButtonSeconds, Ease::OutBack,
              m.listBackButtonDelay, InputOn(menu));
    });
}

void ShopChoreography::NotEnoughCurrency(UIManager& ui, ShopItemPriceType type) {
    World& world = ui.GetWorld();
    const ShopMotion& m = ShopMotion::Default();
    // Any type other than Crowns is handled as Gutos, and only that branch opens the popup.
    if (type == ShopItemPriceType::Crowns) {
        Flash(world, ui.crownsTMP, ui.crownsRest, true);
    } else {
        Flash(world, ui.gutosTMP, ui.gutosRest, true);
        ui.ShowIAPPopup();
    }
    Flash(world, ui.shopShell.buyTMP, {}, false);
    if (RectTransform* buy = ui.shopShell.buyButton.Get()) {
        // The kill keeps an earlier move or shake from competing with the new one. buyButtonRest
        // has to agree with where ShowEquip brings the button, y 0, or it would jump as the shake
        // starts.
        Tweens(world).Kill(*buy);
        ShakeAtRest(world, *buy, m.buyButtonRest);
    }
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(SoundCues::Error);
}

} // namespace pombel
