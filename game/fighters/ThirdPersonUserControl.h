#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class ThirdPersonCharacter;

// One finger steers: the point where it went down is the centre, and the
// drag away from it, in hundreds of screen pixels, is the move handed to
// the character every physics step. Ignored until the round starts and
// again from its end; a press made before the start still counts from
// where it went down.
class ThirdPersonUserControl : public Component,
                               public RoundStartReceiver,
                               public RoundEndReceiver {
public:
    Ref<ThirdPersonCharacter> character; // on the same object, found before the first frame
    glm::vec3 moveDelta{0.0f};           // (pointer - press point) / 100; zero when not dragging
    glm::vec3 startPos{0.0f};            // pixels, origin bottom-left
    bool preventInput = true;

    // Pixels of drag for full speed.
    static constexpr float FullSpeedPixels = 100.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void GameStart();
    void GameEnd();

    RoundStartStep StartStep() const override { return RoundStartStep::PlayerInput; }
    void OnRoundStart() override { GameStart(); }
    RoundEndStep EndStep() const override { return RoundEndStep::PlayerInput; }
    void OnRoundEnd() override { GameEnd(); }
};

} // namespace pombel
