#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace pombel::test {

// The rounded game font, or the system fallback; loaded once per run.
std::shared_ptr<Font> TestFont();

// Drives pointers like a platform would: every live pointer is sent every
// frame; Down/Move/Up change one and step the world one frame.
class PointerScript {
public:
    explicit PointerScript(World& world) : world(world) {}

    void Down(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Up(int id, glm::vec2 position);
    void Tap(int id, glm::vec2 position); // down and up in two frames
    void Leave(int id);                   // the pointer stops being reported
    void Type(std::string text);
    void Backspace();
    void Submit();
    void Step(); // one frame with the current pointers

private:
    struct Live {
        glm::vec2 position{0.0f};
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    World& world;
    std::map<int, Live> live;
    std::vector<TextInputEvent> text;
};

// Writes every pointer event it gets as "<object>:<event>:<pointer id>".
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    explicit EventLog(std::vector<std::string>& log) : log(log) {}
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
    void OnPointerEnter(const PointerEventData& d) override {
        Note(d.held ? "enter-held" : "enter", d);
    }
    void OnPointerExit(const PointerEventData& d) override { Note("exit", d); }

private:
    void Note(const char* what, const PointerEventData& d) {
        log.push_back(Object().Name() + ":" + what + ":" + std::to_string(d.pointerId));
    }
    std::vector<std::string>& log;
};

// A world with one screen canvas at the reference size (one unit = one
// pixel, origin of the canvas at the window's centre (540, 960)).
class UiWorld {
public:
    UiWorld();

    // An image widget at `position` (canvas units from the parent's centre).
    RectTransform& Box(const std::string& name, glm::vec2 position, glm::vec2 size,
                       RectTransform* parent = nullptr);
    // Window pixel of a canvas position (reference size: offset by the centre).
    static glm::vec2 Pixel(glm::vec2 canvasPosition) {
        return canvasPosition + glm::vec2(540.0f, 960.0f);
    }

    World world;
    UiSystem& ui;
    Canvas& canvas;
    RectTransform& root;
    PointerScript pointers;
};

} // namespace pombel::test
