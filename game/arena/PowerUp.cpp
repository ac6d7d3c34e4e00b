/*
 * Animates an item's visual, lets one fighter take the item and floats a fading text from it.
 * Awake starts endless tweens on the visual and OnDestroy ends them; a touch passes through
 * OnTriggerEnter to the kind's Take, and ReleaseText is there for the kinds to call.
 */
#include "game/arena/PowerUp.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/GameTags.h"
#include "game/fighters/Player.h"

namespace pombel {

namespace {

constexpr std::string_view AmountMark = "{amount}";

} // namespace

bool PowerUp::IsFighterBody(const SceneObject& object) {
    return object.CompareTag(Tags::Character) || object.CompareTag(Tags::Player);
}

void PowerUp::Awake() {
    SceneObject* visual = Visual();
    if (!visual) return;
    Transform& t = visual->GetTransform();
    TweenRotateBy(t, {0.0f, SpinDegrees, 0.0f}, SpinSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Incremental);
    // The visual is a child of the item, so its height over the item is its
    // local height.
    Transform* bob = &t;
    // One second up to 0.2 and one second back, changing only y. The lambdas hold a bare pointer,
    // and SetTarget ties the tween to the transform by which OnDestroy kills it.
    Tweens(GetWorld())
        .To<float>([bob] { return bob->LocalPosition().y; },
                   [bob](float y) {
                       glm::vec3 p = bob->LocalPosition();
                       p.y = y;
                       bob->SetLocalPosition(p);
                   },
                   BobHeight, BobSeconds)
        .SetTarget(t)
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Yoyo);
}

void PowerUp::OnDestroy() {
    if (SceneObject* visual = Visual()) Tweens(GetWorld()).Kill(visual->GetTransform());
}

void PowerUp::OnTriggerEnter(Collider& other) {
    if (taken || !IsFighterBody(other.Object())) return;
    // Set before Take runs, so a further touch cannot apply the effect twice.
    taken = true;
    Take(other.Object(), other.Object().GetComponentInParent<Player>() != nullptr);
}

void PowerUp::ReleaseText(const std::string& textPrefab, std::optional<int> amount) {
    if (textPrefab.empty()) return;
    World& world = GetWorld();
    const Ref<SceneObject> copy = Prefabs(world).Instantiate(world, textPrefab);
    if (!copy) return;
    Transform& t = copy->GetTransform();
    // Must precede the relative tween, which climbs from here: item (4, 0, 2) and offset (0, 2, 0)
    // start at (4, 2, 2) and end at (4, 7, 2).
    t.SetPosition(GetTransform().Position() + t.LocalPosition());
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    TweenPosition(t, {0.0f, TextRise, 0.0f}, TextSeconds).SetRelative().SetEase(Ease::Linear);
    Text* text = copy->GetComponentInChildren<Text>();
    if (!text) {
        // With no text there is no fade whose end could remove the copy, so a timer does.
        copy->Destroy(TextSeconds);
        return;
    }
    if (amount) {
        std::string wording = text->GetText();
        // Replaces the first mark only: "+{amount}" with 50 reads "+50", and wording without a
        // mark stays unchanged.
        if (const size_t at = wording.find(AmountMark); at != std::string::npos)
            wording.replace(at, AmountMark.size(), std::to_string(*amount));
        text->SetText(std::move(wording));
    }
    const Ref<SceneObject> gone = copy;
    // The copy may be gone before the fade ends, so the captured Ref is tested first.
    TweenAlpha(*text, 0.0f, TextSeconds).SetEase(Ease::InQuad).OnComplete([gone] {
        if (gone) gone->Destroy();
    });
}

} // namespace pombel
