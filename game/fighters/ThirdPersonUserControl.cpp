#include "game/fighters/ThirdPersonUserControl.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/fighters/ThirdPersonCharacter.h"

namespace pombel {

namespace {

constexpr const char* GameEndMessage = "GameEnd";

// The steering pointer: the mouse or the one finger (a second finger is
// never seen while multi-touch is off).
const Pointer* SteeringPointer(const Input& input) {
    const auto& pointers = input.Pointers();
    return pointers.empty() ? nullptr : &pointers.front();
}

glm::vec3 Pixels(glm::vec2 position) {
    return {position.x, position.y, 0.0f};
}

} // namespace

void ThirdPersonUserControl::Awake() {
    HandleMessage(GameEndMessage, [this](const std::any&) { GameEnd(); });
}

void ThirdPersonUserControl::Start() {
    character = GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::Update() {
    const Platform* platform = Platform::Of(GetWorld());
    if (!platform) return;
    const Pointer* pointer = SteeringPointer(platform->GetInput());
    // Remembered even while input is prevented, so a finger already down at
    // the start steers from where it went down.
    if (pointer && pointer->down) startPos = Pixels(pointer->pressPosition);
    if (preventInput) return;
    if (pointer && pointer->held) {
        moveDelta = (Pixels(pointer->position) - startPos) / FullSpeedPixels;
    } else if (pointer && pointer->up) {
        moveDelta = glm::vec3(0.0f);
    }
}

void ThirdPersonUserControl::FixedUpdate() {
    if (character) character->Move(moveDelta);
}

void ThirdPersonUserControl::GameStart() {
    preventInput = false;
}

void ThirdPersonUserControl::GameEnd() {
    preventInput = true;
    moveDelta = glm::vec3(0.0f);
}

} // namespace pombel
