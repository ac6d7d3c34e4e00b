/*
 * Runs a timed camera sequence in two stages. Awake hides the title, the frost and the overlay; a
 * key press in Update calls Play, which starts the first stage on real time: slow motion, camera
 * switch, aperture, and the fades of counters and interface. The end of the aperture tween calls
 * AfterAperture, which starts the second stage on game time. The tweens share one id, so Play can
 * stop both stages with a single Kill before it starts over.
 */
#include "game/services/AdRecorderManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Volume.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

namespace {

// The sequence, in seconds of real time from the press.
struct CloseUpTimeline {
    // In-quad follows the square of the elapsed share: halfway through the 3 s the scale is 0.1 +
    // 0.9 * 0.25 = 0.325, so most of the speed returns late.
    float slowMotion = 0.1f;
    float speedUp = 3.0f; // back to normal speed, in-quad
    float openAperture = 32.0f;
    float closedAperture = 5.0f;
    // Equal to speedUp, so the second stage starts at normal speed. If this were shorter, its
    // delays and fades would stretch with the slowed game time.
    float narrowing = 3.0f; // in-quad
    float fadeOut = 2.0f;   // interface and counters
    // Once the aperture has narrowed (scaled time, normal speed by then):
    float focusDistance = 0.1f;
    float focusPull = 2.0f;
    // The delays count from the end of the narrowing, not from the press: the title fades in from
    // 4 s to 5 s, the frost from 5 s, the overlay from 6 s.
    float titleDelay = 1.0f;
    float frostDelay = 2.0f;
    float overlayDelay = 3.0f;
    float fadeIn = 1.0f; // title, frost and overlay each
};
const CloseUpTimeline Timeline;

constexpr const char* CounterColor = "_Color";

// Null when the volume, its profile or the effect itself is absent; both stages test for that
// before they touch the lens.
DepthOfField* FindDepthOfField(const Ref<Volume>& volume) {
    if (!volume || !volume->profile) return nullptr;
    return volume->profile->TryGet<DepthOfField>();
}

} // namespace

void AdRecorderManager::Awake() {
    // These zeros are the values from which AfterAperture later fades each of the three up to 1.
    if (uiBlurMaterial) uiBlurMaterial->SetFloat(UiMaterial::FrostIntensity, 0.0f);
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    if (pombelTMP) {
        glm::vec4 color = pombelTMP->Color();
        color.a = 0.0f;
        pombelTMP->SetColor(color);
    }
}

void AdRecorderManager::Update() {
    // A run without a platform has no input to ask, so the key does nothing there.
    const Platform* platform = Platform::Of(GetWorld());
    if (platform && platform->GetInput().GetKeyDown(Key::A)) Play();
}

void AdRecorderManager::Play() {
    World& world = GetWorld();
    TweenManager& tweens = Tweens(world);
    const std::string id(TweenId);
    tweens.Kill(id);

    // 1. Slow motion, easing back to normal speed on real time.
    Time& time = world.time;
    time.timeScale = Timeline.slowMotion;
    // Unscaled, because this tween drives the very clock it would otherwise run on: at a scale of
    // 0.1 its own progress would crawl.
    tweens
        .To<float>([&time] { return time.timeScale; }, [&time](float v) { time.timeScale = v; },
                   1.0f, Timeline.speedUp)
        .SetEase(Ease::InQuad)
        .SetUnscaled()
        .SetId(id)
        .SetTarget(*this);

    // 2. The close-up camera takes over.
    if (closeUpCameraGameobject) closeUpCameraGameobject->SetActive(true);

    // 3. The depth of field narrows; the rest follows once it has.
    if (DepthOfField* dof = FindDepthOfField(volume)) {
        // Set outright, so a repeated press narrows from 32 again and not from wherever the last
        // run left the aperture.
        dof->settings.aperture = Timeline.openAperture;
        // The profile is shared: held here, the effect outlives the tween.
        const std::shared_ptr<VolumeProfile> profile = volume->profile;
        tweens
            .To<float>([dof, profile] { return dof->settings.aperture; },
                       [dof, profile](float v) { dof->settings.aperture = v; },
                       Timeline.closedAperture, Timeline.narrowing)
            .SetEase(Ease::InQuad)
            .SetUnscaled()
            .SetId(id)
            .SetTarget(*this)
            .OnComplete([this] { AfterAperture(); });
    } else {
        // AfterAperture hangs on the aperture tween alone, so here the second stage does not run;
        // slow motion and the fades still do.
        Log::Error("AdRecorderManager: the volume's profile has no depth of field");
    }

    // 4.-6. The counters and the interface fade away.
    if (std::shared_ptr<UiMaterial> counters = coinCounterMaterial) {
        tweens
            .To<float>([counters] { return counters->GetColor(CounterColor, glm::vec4(1)).a; },
                       [counters](float a) {
                           // The color is read again at each step and only its alpha replaced, so
                           // red, green and blue stay as the material has them.
                           glm::vec4 c = counters->GetColor(CounterColor, glm::vec4(1));
                           c.a = a;
                           counters->SetColor(CounterColor, c);
                       },
                       0.0f, Timeline.fadeOut)
            .SetUnscaled()
            .SetId(id)
            .SetTarget(*this);
    }
    for (const Ref<Text>& text : counterTMPs) {
        if (!text) continue;
        TweenAlpha(*text, 0.0f, Timeline.fadeOut).SetUnscaled().SetId(id);
    }
    if (gameplayCanvasGroup) {
        // Held as a handle and tested again in the callback, since the object may be gone when the
        // fade ends 2 s later.
        const Ref<SceneObject> hud = gameplayGameobject;
        TweenAlpha(*gameplayCanvasGroup, 0.0f, Timeline.fadeOut)
            .SetUnscaled()
            .SetId(id)
            .OnComplete([hud] {
                if (hud) hud->SetActive(false);
            });
    }
}

void AdRecorderManager::AfterAperture() {
    TweenManager& tweens = Tweens(GetWorld());
    const std::string id(TweenId);
    if (closeUpCamera) {
        // With nothing to follow or look at, the camera no longer moves with its subject while the
        // focus is pulled.
        closeUpCamera->follow = {};
        closeUpCamera->lookAt = {};
    }
    if (DepthOfField* dof = FindDepthOfField(volume)) {
        const std::shared_ptr<VolumeProfile> profile = volume->profile;
        // Not unscaled, unlike the first stage: from here on the tweens stretch or pause with the
        // game's time scale.
        tweens
            .To<float>([dof, profile] { return dof->settings.focusDistance; },
                       [dof, profile](float v) { dof->settings.focusDistance = v; },
                       Timeline.focusDistance, Timeline.focusPull)
            .SetId(id)
            .SetTarget(*this);
    }
    if (pombelTMP) {
        TweenAlpha(*pombelTMP, 1.0f, Timeline.fadeIn).SetDelay(Timeline.titleDelay).SetId(id);
    }
    if (std::shared_ptr<UiMaterial> blur = uiBlurMaterial) {
        tweens
            .To<float>([blur] { return blur->GetFloat(UiMaterial::FrostIntensity); },
                       [blur](float v) { blur->SetFloat(UiMaterial::FrostIntensity, v); }, 1.0f,
                       Timeline.fadeIn)
            .SetDelay(Timeline.frostDelay)
            .SetId(id)
            .SetTarget(*this);
    }
    if (canvasGroup) {
        TweenAlpha(*canvasGroup, 1.0f, Timeline.fadeIn).SetDelay(Timeline.overlayDelay).SetId(id);
    }
}

} // namespace pombel
