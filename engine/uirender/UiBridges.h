#pragma once

namespace pombel {

class World;

// Connects the world's interface to the device: the platform's pointers,
// text and window size in (UiInputBridge), the draw list out to the renderer
// (UiRenderBridge). The runners install them where they set the world up;
// widget-only worlds (most tests) run without. Safe to call twice.
void InstallUiBridges(World& world);

} // namespace pombel
