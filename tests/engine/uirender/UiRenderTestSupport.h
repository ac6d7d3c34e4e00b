#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace pombel::test {

// The game font as the settings name it, loaded once per run.
std::shared_ptr<Font> GameFont();

// A world on the headless device, as a headless run has it: the null window
// is the platform, and frames poll it before stepping.
class DeviceWorld {
public:
    explicit DeviceWorld(glm::ivec2 windowSize = {1080, 1920});
    void Step(int frames = 1);
    // A screen canvas filling the window (1080 x 1920 reference).
    RectTransform& Canvas();

    NullWindow window; // before the world: the platform borrows it
    World world;

private:
    RectTransform* canvas = nullptr;
};

// Writes "<event>:<pointer id>" for the pointer events its object gets.
class PressLog : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    explicit PressLog(std::vector<std::string>& log) : log(log) {}
    void OnPointerDown(const PointerEventData& d) override {
        log.push_back("down:" + std::to_string(d.pointerId));
    }
    void OnPointerClick(const PointerEventData& d) override {
        log.push_back("click:" + std::to_string(d.pointerId));
    }

private:
    std::vector<std::string>& log;
};

} // namespace pombel::test
