/*
 * Scripts touches and typed text for a UI test, one world frame per input. Each call changes the
 * table of live pointers or the pending text, and Step then hands the result to the UI system and
 * advances the world. UiWorld sets up a canvas to put boxes on.
 */
#include "tests/support/UiTestSupport.h"

#include <filesystem>

#include "tests/support/TestWorld.h"

namespace pombel::test {

std::shared_ptr<Font> TestFont() {
    // Loaded on the first call and shared from then on.
    static const std::shared_ptr<Font> font = [] {
        const std::filesystem::path game = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
        const std::filesystem::path fallback =
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        return Font::Load(std::filesystem::exists(game) ? game : fallback);
    }();
    return font;
}

void PointerScript::Down(int id, glm::vec2 position) {
    Live& p = live[id];
    p.position = position;
    p.held = true;
    p.pressed = true;
    Step();
}

void PointerScript::Move(int id, glm::vec2 position) {
    live[id].position = position;
    Step();
}

void PointerScript::Up(int id, glm::vec2 position) {
    Live& p = live[id];
    p.position = position;
    // The pointer stays in the table after its release, reported as not held, until Leave removes
    // it.
    p.held = false;
    p.released = true;
    Step();
}

void PointerScript::Tap(int id, glm::vec2 position) {
    Down(id, position);
    Up(id, position);
}

void PointerScript::Leave(int id) {
    // The pointer vanishes from the next frame's input without a release being reported.
    live.erase(id);
    Step();
}

void PointerScript::Type(std::string typed) {
    text.push_back({TextInputKind::Text, std::move(typed)});
    Step();
}

void PointerScript::Backspace() {
    text.push_back({TextInputKind::Backspace, {}});
    Step();
}

void PointerScript::Submit() {
    text.push_back({TextInputKind::Submit, {}});
    Step();
}

void PointerScript::Step() {
    UiFrameInput input;
    for (auto& [id, p] : live) {
        input.pointers.push_back({id, p.position, p.pressed, p.released, p.held});
        // Press and release are reported for one frame only, while position and held last until
        // changed.
        p.pressed = p.released = false;
    }
    input.text.swap(text);
    // Set before the world steps, so that this frame can use it.
    world.GetOrAddSystem<UiSystem>().SetFrameInput(std::move(input));
    world.Step(FrameStep);
}

// Each initializer uses earlier ones, so world, canvas and root must be declared in that order.
UiWorld::UiWorld()
    : ui(world.GetOrAddSystem<UiSystem>()),
      canvas(world.CreateObject("Canvas").AddComponent<Canvas>()),
      root(canvas.Object().AddComponent<RectTransform>()), pointers(world) {
    ui.SetScreenSize({1080.0f, 1920.0f});
}

RectTransform& UiWorld::Box(const std::string& name, glm::vec2 position, glm::vec2 size,
                            RectTransform* parent) {
    RectTransformDef def;
    def.anchoredPosition = position;
    def.sizeDelta = size;
    RectTransform& rect = RectTransform::Create(world, name, parent ? *parent : root, def);
    rect.Object().AddComponent<Image>();
    return rect;
}

} // namespace pombel::test
