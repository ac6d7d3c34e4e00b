/*
 * Carries the platform's input into the interface once per update. Update looks up both systems,
 * passes on the framebuffer size and then the result of Read. Read depends only on the Input it is
 * given, so it works without a world.
 */
#include "engine/uirender/UiInputBridge.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace pombel {

UiFrameInput UiInputBridge::Read(const Input& input) {
    UiFrameInput frame;
    frame.pointers.reserve(input.Pointers().size());
    for (const Pointer& p : input.Pointers()) {
        // Input keeps released pointers for the frame of their release, so
        // the interface sees the release before the pointer goes.
        frame.pointers.push_back({.id = p.id,
                                  .position = p.position,
                                  .pressedThisFrame = p.down,
                                  .releasedThisFrame = p.up,
                                  .held = p.held});
    }
    // Frames without typing add no text event. Typing "ab" and pressing Enter in one frame gives
    // Text "ab", then Submit.
    if (!input.TextTyped().empty()) frame.text.push_back({TextInputKind::Text, input.TextTyped()});
    if (input.GetKeyDown(Key::Backspace)) frame.text.push_back({TextInputKind::Backspace, {}});
    if (input.GetKeyDown(Key::Enter)) frame.text.push_back({TextInputKind::Submit, {}});
    return frame;
}

void UiInputBridge::Update(World& world) {
    const Platform* platform = Platform::Of(world);
    UiSystem* ui = world.GetSystem<UiSystem>();
    // With either system absent, the screen size and frame input stay as they were.
    if (!platform || !ui) return;
    ui->SetScreenSize(glm::vec2(platform->GetWindow().FramebufferSize()));
    ui->SetFrameInput(Read(platform->GetInput()));
}

} // namespace pombel
