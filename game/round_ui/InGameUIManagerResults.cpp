// The results half of the round's overlay: from the round's end to the
// continue button. Each step is started by the completion of the last one's
// animation (a tween's completion or a delayed call), all on the main loop.
#include <algorithm>
#include <functional>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "engine/tween/TweenCounter.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/Player.h"
#include "game/fighters/ScoreManager.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"
#include "game/game_state/StatTracker.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/RewardCollection.h"
#include "game/round_ui/InGameUIManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

namespace {

// The height of the reference screen, where no window tells another.
constexpr float FallbackScreenHeight = 1920.0f;

// An empty handle is skipped, so callers can pass optional objects without a check of their own.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Scales up and back in a yoyo loop. The delay lets the side pieces of the banner start later than
// the text they flank.
void Pulse(Transform& transform, float delay) {
    TweenScale(transform, InGameUIManager::PulseScale, InGameUIManager::PulseSeconds)
        .SetLoops(InGameUIManager::PulseLoops, LoopType::Yoyo)
        .SetDelay(delay);
}

// A round without a SoundManager simply stays silent; no step of the results waits for a sound.
void Play(World& world, const std::string& cue) {
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(cue);
}

void Report(World& world, const AppEvent& event) {
    if (AdsManager* ads = AdsManager::Instance(world)) ads->LogFBEvent(event);
}

// Without an AdsManager this is false, so both the video button and the later offer to double the
// Gutos are left out.
bool RewardedReady(World& world) {
    const AdsManager* ads = AdsManager::Instance(world);
    return ads && ads->IsRewardedReady();
}

// The picture of a reward: the gear's own icon, else the one the record names.
std::string IconOf(World& world, const ResourceManager& catalogue, const BattlePassSO& reward) {
    // Only gear goes through the item catalogue. An unknown item would give an empty name, but
    // ShowLevelReward and FillPopup both turn such a reward away before they ask for its picture.
    if (reward.type != BattlePassItemType::Gear) return reward.icon;
    const Item* item = catalogue.GetItem(reward.itemId);
    if (!item) return {};
    ItemIcons::IconFor(world, *item);
    return ItemIcons::SpriteName(item->id);
}

} // namespace

// Gives the distance that puts the panel and the pop-up card below the screen's edge. With 1280
// pixels and a canvas 1920 units high it returns 1920; with 2400 pixels and the same canvas it
// returns 2400. Without a canvas the units stay 0 and the pixel height wins.
float InGameUIManager::ScreenHeight() const {
    float pixels = FallbackScreenHeight;
    if (Platform* platform = Platform::Of(GetWorld()))
        pixels = static_cast<float>(platform->GetWindow().FramebufferSize().y);
    // Pixels and the overlay's units differ on a window smaller than the
    // reference screen: the larger of the two is below the edge in both.
    float units = 0.0f;
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        if (const Canvas* canvas = rect->GetCanvas()) units = canvas->Size().y;
    }
    return std::max(pixels, units);
}

// The inventory is looked up on first use and then kept. While there is no player or no inventory
// the result is null and the next call searches again, so callers must check it.
Inventory* InGameUIManager::PlayerInventory() {
    if (!playerInventory) {
        if (Player* player = GetWorld().FindObjectOfType<Player>())
            playerInventory = player->GetComponent<Inventory>();
    }
    return playerInventory.Get();
}

// Wraps a step as a callback for a tween. It holds a Ref instead of a bare this, so if the overlay
// is gone when the animation ends, the step is skipped and the chain stops there.
std::function<void()> InGameUIManager::Then(void (InGameUIManager::*step)()) {
    const Ref<InGameUIManager> self(this);
    return [self, step] {
        if (InGameUIManager* overlay = self.Get()) (overlay->*step)();
    };
}

// Unscaled time keeps the wait the same length whatever the game's time scale is when the round is
// over.
TweenHandle InGameUIManager::AfterRealSeconds(float seconds, void (InGameUIManager::*step)()) {
    return Tweens(GetWorld()).DelayedCall(seconds, Then(step)).SetUnscaled().SetTarget(*this);
}

// ---- Preparation at creation ----

void InGameUIManager::PrepareResults() {
    // This check is what allows the later steps to dereference the listed widgets without testing
    // them. A new widget used that way has to be added to Missing() as well. On failure
    // resultsReady stays false and GameEnd starts no banner.
    if (const std::string_view missing = results.Missing(); !missing.empty()) {
        Log::Error("{}: the results widget {} is missing; this round shows no results", ToString(),
                   missing);
        return;
    }
    resultsReady = true;
    World& world = GetWorld();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    // A list that is already filled takes precedence; the catalogue's list is only the fallback
    // for an empty one.
    if (battlePassItemIds.empty() && catalogue) battlePassItemIds = catalogue->battlePassByLevel;
    const KeyValueStore& store = Store(world);
    const int level = store.GetInt(SavedKeys::Level);
    results.levelTMP->SetText(std::to_string(level));
    currentExp = store.GetInt(SavedKeys::AccumulatedExperience);
    const bool maxLevel = catalogue && catalogue->IsMaxLevel(level);
    if (maxLevel) {
        ShowMaxLevel();
    } else if (SetSegment(level)) {
        WriteBar(currentExp);
    }

    Show(results.levelUpGameobject, false);
    results.levelUpTMP->SetAlpha(0.0f);

    // At the maximum level no experience can be earned, so the battle pass box and the experience
    // reward are hidden and the other two rewards move up by one place.
    if (maxLevel) {
        results.levelRectTransform->SetAnchoredPosition({0.0f, 0.0f});
        Show(results.battlePassGameobject, false);
        Show(results.rewardExperienceGameobject, false);
        RectTransform* gutos = results.rewardGutosGameobject->GetComponent<RectTransform>();
        RectTransform* crowns = results.rewardCrownsGameobject->GetComponent<RectTransform>();
        RectTransform* experience =
            results.rewardExperienceGameobject->GetComponent<RectTransform>();
        // These transforms are looked up here and are not covered by Missing(), hence the test.
        if (gutos && crowns && experience) {
            // Crowns must take the Gutos' place before the Gutos move. With experience at x =
            // -200, Gutos at 0 and crowns at 200, the crowns end at 0 and the Gutos at -200; in
            // the reverse order both would end at -200.
            crowns->SetAnchoredPosition(gutos->AnchoredPosition());
            gutos->SetAnchoredPosition(experience->AnchoredPosition());
        }
    } else {
        ShowLevelReward(level);
    }

    for (const Ref<Text>& reward :
         {results.rewardGutosTMP, results.rewardExperienceTMP, results.rewardCrownsTMP})
        reward->SetText("0");
    // The crowns stay hidden until ShowBanner finds that the player has won.
    Show(results.rewardCrownsGameobject, false);

    // ShowLevelReward has set or cleared currentSO just above; without a reward the pop-up is left
    // unfilled and ShowPopup will not open it.
    if (!maxLevel && currentSO) FillPopup(*currentSO);
    // The panel and the card both wait one screen height below their place, and EnterPanel and
    // ShowPopup slide them to 0.
    const float below = -ScreenHeight();
    results.unlockPopupRectTransform->SetAnchoredPosition({0.0f, below});
    results.unlockBackgroundImage->SetAlpha(0.0f);

    Show(results.endCanvasGameobject, false);
    Show(results.endPanelGameobject, false);
    Show(results.unlockGameobject, false);
    Show(results.resultGameobject, false);
    // Input on the panel stays off until FinishBar, GiveUp or the arrival of the pop-up's buttons
    // turns it on.
    results.endCanvasGroup->SetInteractable(false);
    results.continueButtonCanvasGroup->SetInteractable(false);
    results.continueButtonCanvasGroup->SetAlpha(0.0f);
    results.endPanelRectTransform->SetAnchoredPosition({0.0f, below});
}

// The bar's segment of `level`: from where it begins to where the next one
// does. False (logged by the catalogue) when the table has no such entries.
bool InGameUIManager::SetSegment(int level) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) {
        Log::Error("{}: no catalogue to read the level table from", ToString());
        return false;
    }
    // A level runs from the requirement at level - 1 to the one at level. If those entries are 300
    // and 600, the segment is 300 to 600. Both are read before either field is written, so a
    // failed lookup leaves the previous segment whole.
    const std::optional<int32_t> start = catalogue->GetRequiredExperience(level - 1);
    const std::optional<int32_t> end = start ? catalogue->GetRequiredExperience(level) : start;
    if (!start || !end) return false;
    requiredExpForPrevLevel = *start;
    requiredExp = *end;
    return true;
}

// The text and the fill for an experience within the current segment.
void InGameUIManager::WriteBar(int experience) {
    // The text shows the total experience, while the fill is relative to the segment. For 450 in a
    // segment from 300 to 600 the text is 450/600 and the fill is 150 / 300 = 0.5.
    results.experienceTMP->SetText(fmt::format("{}/{}", experience, requiredExp));
    const int span = requiredExp - requiredExpForPrevLevel;
    // A segment without width counts as full, which also avoids a division by zero.
    const float fill = span > 0 ? static_cast<float>(experience - requiredExpForPrevLevel) /
                                      static_cast<float>(span)
                                : 1.0f;
    results.levelSlider->SetValue(fill);
}

// There is no next requirement to show, so a fixed text replaces the fraction and the bar is full.
void InGameUIManager::ShowMaxLevel() {
    results.experienceTMP->SetText(MaxLevelText);
    results.levelSlider->SetValue(1.0f);
}

// The battle pass box and the pop-up for the reward of reaching level + 1.
// A missing id or record stops here: the box keeps what it showed.
void InGameUIManager::ShowLevelReward(int level) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) return;
    // The list is indexed from zero by the current level: entry 0 is the reward for reaching level
    // 1, entry 4 the one for level 5. Clearing currentSO in the failing cases keeps an earlier
    // reward from being offered a second time.
    if (level < 0 || level >= static_cast<int>(battlePassItemIds.size())) {
        Log::Error("{}: no battle pass reward is listed for level {}", ToString(), level + 1);
        currentSO.reset();
        return;
    }
    const BattlePassSO* reward =
        catalogue->GetBattlePassItem(battlePassItemIds[static_cast<size_t>(level)]);
    if (!reward) {
        currentSO.reset();
        return;
    }
    // Gear the catalogue does not know could be neither shown nor granted.
    if (reward->type == BattlePassItemType::Gear && !catalogue->GetItem(reward->itemId)) {
        Log::Error("{}: the battle pass reward {} of level {} is the item {}, which the "
                   "catalogue does not know; it is not offered",
                   ToString(), reward->id, level + 1, reward->itemId);
        currentSO.reset();
        return;
    }
    currentSO = *reward;
    results.battlePassLevelTMP->SetText(std::to_string(level + 1));
    results.battlePassIconImage->SetSprite(IconOf(GetWorld(), *catalogue, *reward));
}

// Gear shows its slot and rarity with two buttons side by side; other rewards show their type and
// amount with the OK button in the middle. Both buttons are also put back to y = 0, the position
// from which ShowPopup slides them into view.
void InGameUIManager::FillPopup(const BattlePassSO& reward) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) return;
    if (reward.type == BattlePassItemType::Gear) {
        const Item* item = catalogue->GetItem(reward.itemId);
        if (!item) return;
        results.unlockTypeTMP->SetText(UpperCaseName(ItemSlotName(item->slotType)));
        results.unlockInfoTMP->SetText(UpperCaseName(ItemRarityName(item->rarity)));
        Show(results.equipButtonGameobject, true);
        results.equipButtonRectTransform->SetAnchoredPosition({EquipButtonX, 0.0f});
        results.okButtonRectTransform->SetAnchoredPosition({OkButtonX, 0.0f});
    } else {
        results.unlockTypeTMP->SetText(UpperCaseName(BattlePassItemTypeName(reward.type)));
        results.unlockInfoTMP->SetText(std::to_string(reward.amount));
        Show(results.equipButtonGameobject, false);
        results.okButtonRectTransform->SetAnchoredPosition({0.0f, 0.0f});
    }
    results.unlockIconImage->SetSprite(IconOf(GetWorld(), *catalogue, reward));
}

// ---- The banner ----

void InGameUIManager::GameEnd() {
    // The results start only once per round, since a second run would pay the player again. From
    // here the chain is ShowBanner, EnterPanel, PayOut, then the bar with its pop-ups, and last
    // the continue button.
    if (roundEnded) return;
    roundEnded = true;
    Log::Info("Round over.");
    if (resultsReady) ShowBanner();
}

// Decides between win and loss and stores the place in placeIndex, from which PayOut later decides
// about the crowns.
void InGameUIManager::ShowBanner() {
    World& world = GetWorld();
    Show(results.endCanvasGameobject, true);
    Show(results.resultGameobject, true);
    results.resultCanvasGroup->SetAlpha(0.0f);
    TweenAlpha(*results.resultCanvasGroup, 1.0f, BannerFadeSeconds);

    const ScoreManager* ranking = ScoreManager::Instance(world);
    // Index 0 is first place. Without a ranking the index is -1, which takes the path of a loss.
    placeIndex = ranking ? ranking->GetPlayerPlacementIndex() : -1;
    if (!ranking)
        Log::Error("{}: the round has no ranking; the player counts as not placed", ToString());
    Report(world, AnalyticsEvents::MatchPlacement(placeIndex));

    const bool won = placeIndex == 0;
    // These are the colours of a loss, yellow behind and blue at the sides; a win swaps them
    // below.
    glm::vec4 background = results.yellowColor;
    glm::vec4 sides = results.blueColor;
    if (won) {
        Play(world, SoundCues::GameWon);
        if (StatTracker* stats = StatTracker::Instance(world)) {
            stats->PlacedFirst();
        } else {
            Log::Warning("{}: no statistics in the round; this win is not counted", ToString());
        }
        Show(results.rewardCrownsGameobject, true);
        const KeyValueStore& store = Store(world);
        // The wins are kept per arena, so the reported total is the sum of the three. It is read
        // after PlacedFirst, and so includes whatever that call has stored by then.
        const int wins = store.GetInt(SavedKeys::WinsForest) + store.GetInt(SavedKeys::WinsDesert) +
                         store.GetInt(SavedKeys::WinsDungeon);
        Report(world, AnalyticsEvents::WonGames(wins));
        std::swap(background, sides);
    } else {
        Play(world, SoundCues::GameLost);
    }
    const char* text = won ? WinText : LossText;
    results.resultTMP->SetText(text);
    results.resultShadowTMP->SetText(text);
    results.resultTMP->SetMaterial(won ? results.winMaterial : results.loseMaterial);
    results.resultBackgroundImage->SetColor(background);
    // The lists of side and shaking pieces are not covered by Missing(), so each entry is tested
    // and an empty one is skipped.
    for (const Ref<Image>& side : results.resultSideImages) {
        if (side) side->SetColor(sides);
    }

    Pulse(results.resultTMP->GetTransform(), 0.0f);
    Pulse(results.resultShadowTMP->GetTransform(), 0.0f);
    for (const Ref<RectTransform>& side : results.resultSideRectTransforms) {
        if (side) Pulse(side->GetTransform(), SidePulseDelay);
    }
    const ShakeDef shake{.duration = ShakeSeconds,
                         .strength = {ShakeStrength, ShakeStrength, 0.0f},
                         .vibrato = ShakeVibrato,
                         .randomness = ShakeRandomness,
                         .snapping = false,
                         .fadeOut = true};
    for (const Ref<RectTransform>& shaking : results.resultShakingRectTransforms) {
        if (!shaking) continue;
        shaking->Object().SetActive(true);
        // The callback needs its own handle, because it runs long after the loop has ended. Each
        // piece is visible only while it shakes.
        const Ref<RectTransform> piece = shaking;
        ShakePosition(shaking->GetTransform(), shake).OnComplete([piece] {
            if (piece) piece->Object().SetActive(false);
        });
    }

    // The delay counts from now and not from the end of the fade-in started above.
    // BannerShownSeconds therefore has to be longer than BannerFadeSeconds, or two tweens would
    // drive the same alpha at once.
    TweenAlpha(*results.resultCanvasGroup, 0.0f, BannerFadeSeconds)
        .SetDelay(BannerShownSeconds)
        .OnComplete(Then(&InGameUIManager::EnterPanel));
}

// ---- The panel and the pay-out ----

void InGameUIManager::EnterPanel() {
    Show(results.resultGameobject, false);
    Show(results.endPanelGameobject, true);
    const Inventory* inventory = PlayerInventory();
    // The video is offered only if one is ready and there is something to double. The inventory
    // can still be asked here, as PayOut resets it only after the panel has arrived.
    if (RewardedReady(GetWorld()) && inventory && inventory->CollectedCount() > 0) {
        Show(results.videoButtonGameobject, true);
        // The offer starts invisible and without input; OfferDoubleGutos fades it in once the bar
        // has finished.
        results.doubleGutosCanvasGroup->SetAlpha(0.0f);
        results.doubleGutosCanvasGroup->SetInteractable(false);
    } else {
        Show(results.videoButtonGameobject, false);
    }
    TweenAnchorPosY(*results.endPanelRectTransform, 0.0f, PanelSlideSeconds)
        .SetEase(Ease::OutQuint)
        .OnComplete(Then(&InGameUIManager::PayOut));
}

// Works out the round's earnings, saves them in one batch and then starts the animations.
// Everything after the write only replays what is already stored.
void InGameUIManager::PayOut() {
    World& world = GetWorld();
    Inventory* inventory = PlayerInventory();
    if (!inventory)
        Log::Error("{}: the round has no player's fighter; nothing was collected", ToString());
    // The count is taken before ResetScore, and the later steps use gainedGutos instead of asking
    // the inventory again.
    gainedGutos = inventory ? inventory->CollectedCount() : 0;
    if (inventory) inventory->ResetScore();
    const ScoreManager* ranking = ScoreManager::Instance(world);
    const int placement = ranking ? ranking->GetPlayerPlacementExperience() : 0;
    const int bonus = inventory ? inventory->CollectedBonusExperience() : 0;
    // The division drops the remainder. With a placement worth 20, 57 Gutos at 10 per point and a
    // bonus of 3, the gain is 20 + 5 + 3 = 28.
    gainedExp = placement + gainedGutos / GutosPerExperience + bonus;

    // The whole pay-out is one write, made before anything counts: a kill
    // leaves all of it or none.
    KeyValueStore& store = Store(world);
    StoreBatch payout;
    GameManager::AddCoins(world, gainedGutos, payout);
    const bool won = placeIndex == 0;
    if (won) GameManager::AddCrowns(world, CrownsForAWin, payout);
    // This is the level from before the round, since the batch has not been applied yet.
    const int level = store.GetInt(SavedKeys::Level);
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    const bool addsExperience = catalogue && !catalogue->IsMaxLevel(level);
    bool segmentKnown = false;
    if (addsExperience) {
        // Read again, so that the bar starts from the stored value and not from the one seen when
        // the overlay was created.
        currentExp = store.GetInt(SavedKeys::AccumulatedExperience);
        segmentKnown = SetSegment(level);
    }
    const int total = currentExp + gainedExp;
    // The level written is the final one, even if the gain spans several levels; the bar then
    // climbs to it one level at a time. If the segment is unknown, the Gutos and crowns are still
    // paid but no experience is stored.
    if (segmentKnown) {
        payout.SetInt(SavedKeys::AccumulatedExperience, total)
            .SetInt(SavedKeys::Level, catalogue->GetLevel(total));
    }
    store.Apply(payout);

    Count(results.rewardGutosTMP, 0, gainedGutos);
    results.videoBonusGutosTMP->SetText(std::to_string(gainedGutos));
    if (AdsManager* ads = AdsManager::Instance(world)) ads->SetGainedAmount(gainedGutos);
    if (won) Count(results.rewardCrownsTMP, 0, CrownsForAWin);

    // With no experience to animate, the bar and the pop-ups are skipped and the continue button
    // comes next.
    if (!addsExperience) {
        if (!catalogue) Log::Error("{}: no catalogue; no experience is added", ToString());
        AfterRealSeconds(ContinueDelaySeconds, &InGameUIManager::ShowContinueButton);
        return;
    }
    if (!segmentKnown) {
        GiveUp();
        return;
    }
    Count(results.rewardExperienceTMP, 0, gainedExp);
    Play(world, SoundCues::SliderSound);

    // Landing exactly on the requirement counts as reaching the level. From 450 with 600 required,
    // a gain of 150 fills the bar, while a gain of 100 counts up to 550.
    if (gainedExp >= requiredExp - currentExp) {
        FillBarToNextLevel();
    } else {
        // CountBarTo starts from currentExp, so the field may only be moved on after the call;
        // otherwise the bar would count from the total to itself.
        CountBarTo(total);
        currentExp = total;
    }
}

// The text must not be empty on the call. The tween keeps a Ref to it, so a label that goes away
// during the count is no longer written to.
void InGameUIManager::Count(const Ref<Text>& text, int from, int to) {
    const Ref<Text> target = text;
    Tweens(GetWorld())
        .Count(from, to, CountSeconds,
               [target](int value) {
                   if (target) target->SetText(std::to_string(value));
               })
        .SetTarget(*text);
}

// The bar fills up to the next level in its share of the round's half a
// second, then the level is reached.
void InGameUIManager::FillBarToNextLevel() {
    // The time is split by how much of the gain each stretch uses up. With 400 gained, going from
    // 500 to 600 takes 100 / 400 = 0.25 of BarFillSeconds, and a following segment from 600 to 800
    // takes 0.5.
    const float share =
        gainedExp > 0 ? static_cast<float>(requiredExp - currentExp) / static_cast<float>(gainedExp)
                      : 1.0f;
    const Ref<InGameUIManager> self(this);
    // The getter and setter hold the bar itself and not a Ref, which is why the tween is tied to
    // the bar as its target.
    Bar& bar = *results.levelSlider;
    Tweens(GetWorld())
        .To<float>([&bar] { return bar.Value(); }, [&bar](const float& v) { bar.SetValue(v); },
                   1.0f, std::max(share, 0.0f) * BarFillSeconds)
        .SetTarget(bar)
        .SetDelay(BarDelaySeconds)
        .OnUpdate([self] {
            InGameUIManager* overlay = self.Get();
            if (!overlay) return;
            const int start = overlay->requiredExpForPrevLevel;
            const int span = overlay->requiredExp - start;
            // The number is derived from the bar's current fill, so the two cannot drift apart: in
            // a segment from 300 to 600 a fill of 0.25 reads 375/600.
            const int shown = RoundHalfToEven(start + overlay->results.levelSlider->Value() * span);
            overlay->results.experienceTMP->SetText(
                fmt::format("{}/{}", shown, overlay->requiredExp));
        })
        .OnComplete(Then(&InGameUIManager::LevelUp));
}

// Counts the bar from currentExp to `to` within the segment, then finishes it.
void InGameUIManager::CountBarTo(int to) {
    // Callers make sure that the target lies below requiredExp; a total that reaches it goes
    // through FillBarToNextLevel instead.
    const Ref<InGameUIManager> self(this);
    Tweens(GetWorld())
        .Count(currentExp, to, CountSeconds,
               [self](int value) {
                   if (InGameUIManager* overlay = self.Get()) overlay->WriteBar(value);
               })
        .SetTarget(*this)
        .SetDelay(BarDelaySeconds)
        .OnComplete(Then(&InGameUIManager::FinishBar));
}

// ---- Levels and their pop-ups ----

void InGameUIManager::LevelUp() {
    Play(GetWorld(), SoundCues::LevelUp);
    Show(results.levelUpGameobject, true);
    Pulse(results.levelUpRectTransform->GetTransform(), 0.0f);
    TweenAlpha(*results.levelUpTMP, 1.0f, LevelUpFadeSeconds);
    ShowPopup();
    // The experience now stands exactly on the boundary, so PrepareNextReward and
    // ContinueCountingExperience both derive the newly reached level from it.
    currentExp = requiredExp;
}

void InGameUIManager::ShowPopup() {
    // Without a reward there is no card to close, and closing the card is what resumes the count,
    // so the chain has to be ended here.
    if (!currentSO) {
        GiveUp();
        return;
    }
    Play(GetWorld(), SoundCues::UnlockPopupShow);
    // Clicks are blocked until the card and its buttons have arrived, so the reward cannot be
    // taken in mid-flight.
    results.endCanvasGroup->SetInteractable(false);
    Show(results.unlockGameobject, true);
    TweenAlpha(*results.unlockBackgroundImage, DimAlpha, DimFadeSeconds);
    const bool gear = currentSO->type == BattlePassItemType::Gear;
    const Ref<InGameUIManager> self(this);
    TweenAnchorPosY(*results.unlockPopupRectTransform, 0.0f, CardSlideSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete([self, gear] {
            InGameUIManager* overlay = self.Get();
            if (!overlay) return;
            ResultsWidgets& widgets = overlay->results;
            // The equip button moves only for gear. It starts together with the OK button and
            // takes equally long, so both are in place when the input is turned on again.
            if (gear) {
                TweenAnchorPosY(*widgets.equipButtonRectTransform, PopupButtonShownY,
                                PopupButtonSlideSeconds)
                    .SetEase(Ease::OutQuint);
            }
            const Ref<WidgetGroup> gate = widgets.endCanvasGroup;
            TweenAnchorPosY(*widgets.okButtonRectTransform, PopupButtonShownY,
                            PopupButtonSlideSeconds)
                .SetEase(Ease::OutQuint)
                .OnComplete([gate] {
                    if (gate) gate->SetInteractable(true);
                });
        });
}

// Collects the reward and sends the card away. Two tweens then carry on separately: the card's
// ends in PrepareNextReward, the dimming's in ClosePopup, which resumes the count. The timings
// must let the card finish before the bar can open the next pop-up, or that one would still hold
// the old reward.
void InGameUIManager::OnPopupClose() {
    if (!currentSO) return;
    World& world = GetWorld();
    // Input goes off first, so that a second click during the animation does not collect the same
    // reward again.
    results.endCanvasGroup->SetInteractable(false);
    InGameSkinManager* outfitter = InGameSkinManager::Instance(world);
    RewardCollection::Collect(world, *currentSO, outfitter);
    GrantCurrentReward();

    if (currentSO->type == BattlePassItemType::Gear) {
        TweenAnchorPosY(*results.equipButtonRectTransform, 0.0f, PopupButtonSlideSeconds)
            .SetEase(Ease::InQuint);
    }
    TweenAnchorPosY(*results.okButtonRectTransform, 0.0f, PopupButtonSlideSeconds)
        .SetEase(Ease::InQuint);
    TweenAnchorPosY(*results.unlockPopupRectTransform, -ScreenHeight(), CardSlideSeconds)
        .SetEase(Ease::InBack)
        .SetDelay(CardLeavesAfterSeconds)
        .OnComplete(Then(&InGameUIManager::PrepareNextReward));
    TweenAlpha(*results.unlockBackgroundImage, 0.0f, DimFadeSeconds)
        .SetDelay(DimLeavesAfterSeconds)
        .OnComplete(Then(&InGameUIManager::ClosePopup));
    const Ref<SceneObject> label = results.levelUpGameobject;
    // The label is deactivated only after its fade, and LevelUp activates it again for the next
    // level.
    TweenAlpha(*results.levelUpTMP, 0.0f, LevelUpFadeSeconds).OnComplete([label] {
        if (label) label->SetActive(false);
    });
}

// The reward is saved (RewardCollection); what the player sees and hears of it.
void InGameUIManager::GrantCurrentReward() {
    World& world = GetWorld();
    Play(world, SoundCues::UnlockPopupOk);
    if (currentSO->type != BattlePassItemType::Gear) Play(world, SoundCues::Coins78000);
}

void InGameUIManager::OnEquipClick() {
    if (!currentSO) return;
    // The id is copied before the close, so equipping does not depend on what happens to
    // currentSO. The close comes first because it collects the item that is then equipped.
    const std::string itemId = currentSO->itemId;
    OnPopupClose();
    if (InGameSkinManager* outfitter = InGameSkinManager::Instance(GetWorld()))
        outfitter->EquipUnlocked(itemId);
}

// The card is gone: the box and the pop-up show the next level's reward.
void InGameUIManager::PrepareNextReward() {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) return;
    // The level comes from currentExp, the boundary just reached, and not from the store, which
    // already holds the final level.
    const int level = catalogue->GetLevel(currentExp);
    // No further reward follows the last level, so the box disappears and the level display takes
    // the same position as in PrepareResults.
    if (catalogue->IsMaxLevel(level)) {
        results.levelRectTransform->SetAnchoredPosition({0.0f, 0.0f});
        Show(results.battlePassGameobject, false);
        return;
    }
    ShowLevelReward(level);
    if (currentSO) FillPopup(*currentSO);
}

// The dimming has faded: the pop-up stops covering the panel's buttons.
void InGameUIManager::ClosePopup() {
    Show(results.unlockGameobject, false);
    ContinueCountingExperience();
}

// Runs once after each closed pop-up. With requirements of 300, 600 and 1000, a start at 250 and a
// total of 700, the bar fills to 300, then a pass here fills it to 600, and the next pass counts
// from 600 to 700 and ends in FinishBar.
void InGameUIManager::ContinueCountingExperience() {
    World& world = GetWorld();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue) return;
    const int level = catalogue->GetLevel(currentExp);
    results.levelTMP->SetText(std::to_string(level));
    if (catalogue->IsMaxLevel(level)) {
        ShowMaxLevel();
        AfterRealSeconds(ContinueDelaySeconds, &InGameUIManager::ShowContinueButton);
        return;
    }
    const int total = Store(world).GetInt(SavedKeys::AccumulatedExperience);
    if (!SetSegment(level)) {
        GiveUp();
        return;
    }
    // The new segment starts empty, with its lower requirement as the number shown.
    results.experienceTMP->SetText(fmt::format("{}/{}", requiredExpForPrevLevel, requiredExp));
    results.levelSlider->SetValue(0.0f);
    Play(world, SoundCues::SliderSound);
    // A total equal to the requirement goes on to the next level, in line with the comparison in
    // PayOut.
    if (total < requiredExp) {
        CountBarTo(total);
        currentExp = total;
    } else {
        FillBarToNextLevel();
    }
}

// ---- The end: the offer and the continue button ----

// Authored data the results cannot do without is missing (the lookups have
// said which): the bar stops where it is, and the player can still leave.
void InGameUIManager::GiveUp() {
    Log::Error("{}: the results stop here; the continue button follows", ToString());
    // ShowPopup or OnPopupClose may have left the input off, so it is restored here.
    results.endCanvasGroup->SetInteractable(true);
    AfterRealSeconds(ContinueDelaySeconds, &InGameUIManager::ShowContinueButton);
}

void InGameUIManager::FinishBar() {
    results.endCanvasGroup->SetInteractable(true);
    // PayOut has reset the inventory by now, so the amount kept in gainedGutos decides whether
    // there is anything to double.
    if (RewardedReady(GetWorld()) && gainedGutos > 0) {
        AfterRealSeconds(OfferDelaySeconds, &InGameUIManager::OfferDoubleGutos);
    } else {
        AfterRealSeconds(ContinueDelaySeconds, &InGameUIManager::ShowContinueButton);
    }
}

void InGameUIManager::OfferDoubleGutos() {
    const Ref<InGameUIManager> self(this);
    TweenAlpha(*results.doubleGutosCanvasGroup, 1.0f, GroupFadeSeconds).OnComplete([self] {
        InGameUIManager* overlay = self.Get();
        if (!overlay) return;
        overlay->results.doubleGutosCanvasGroup->SetInteractable(true);
        // The wait for the continue button begins only when the offer can be clicked, so the offer
        // is usable first.
        overlay->AfterRealSeconds(ContinueDelaySeconds, &InGameUIManager::ShowContinueButton);
    });
}

// The group is made invisible and inert before it is activated, so the button neither flashes up
// nor takes a click before its fade has ended.
void InGameUIManager::ShowContinueButton() {
    WidgetGroup& group = *results.continueButtonCanvasGroup;
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.Object().SetActive(true);
    results.continueButton->Object().SetActive(true);
    const Ref<WidgetGroup> gate(group);
    TweenAlpha(group, 1.0f, GroupFadeSeconds).OnComplete([gate] {
        if (gate) gate->SetInteractable(true);
    });
}

void InGameUIManager::OnDoubleGutos() {
    if (AdsManager* ads = AdsManager::Instance(GetWorld())) ads->ShowRewarded();
    // The button goes away after one click, so the video cannot be asked for twice.
    Show(results.videoButtonGameobject, false);
}

void InGameUIManager::OnRewardedClose() {
    // The extra Gutos are the advertising's to credit, when the reward is
    // earned; a video closed early paid nothing, so nothing more is shown.
    if (!roundEnded || !resultsReady) return;
    const AdsManager* ads = AdsManager::Instance(GetWorld());
    if (!ads || !ads->RewardPaid()) return;
    // Only the display changes here: with 40 gained the number counts from 40 to 80.
    Count(results.rewardGutosTMP, gainedGutos, 2 * gainedGutos);
}

void InGameUIManager::OnContinueClick() {
    // The flag lets only one click restart the game. It is set after the GameManager has been
    // found, so a failed attempt does not use it up.
    if (continued) return;
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game) {
        Log::Error("{}: no game state to go back to the menu with", ToString());
        return;
    }
    continued = true;
    game->Restart();
}

} // namespace pombel
