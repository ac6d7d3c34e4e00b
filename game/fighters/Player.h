#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class AnimatorController;
class ThirdPersonCharacter;

// Marks the human-controlled fighter and prepares its model at creation:
// the movement relay, the layers, the animation controller for one weapon
// or two, the saved name and the swing sounds. At the round's end its body
// falls to the ground.
class Player : public Component, public RoundEndReceiver {
public:
    // Scene data.
    std::shared_ptr<const AnimatorController> playerAnimator1H;
    std::shared_ptr<const AnimatorController> playerAnimatorDualWield;
    Ref<SceneObject> skinGameobject; // the visible model
    Ref<ThirdPersonCharacter> thirdPersonCharacter;

    // This many weapons or more make the fighter dual-wielding.
    static constexpr int DualWieldWeapons = 2;

    void Awake() override;

    RoundEndStep EndStep() const override { return RoundEndStep::PlayerBody; }
    void OnRoundEnd() override;

private:
    void PrepareModel(SceneObject& model);
};

} // namespace pombel
