#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace pombel {

class UIManager;

// Opens one of the menu's screens once the main menu first takes input:
// the menu scenes that start on a screen (for screenshots and demos).
class OpenScreenWhenReady : public Component {
public:
    std::function<void(UIManager&)> open;

    void Update() override;

private:
    bool opened = false;
};

} // namespace pombel
