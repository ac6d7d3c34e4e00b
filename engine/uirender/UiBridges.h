#pragma once

namespace pombel {

class World;

// Connects the world's interface to the device: the platform's pointers,
// text and window size in (UiInputBridge), the draw list out to the renderer
// (UiRenderBridge). The runners install them where they set the world up;
// widget-only worlds (most tests) run without. Without `drawing` (headless
// runs: nothing is ever seen) only the input bridge goes in and the
// interface builds no draw list. Safe to call twice.
void InstallUiBridges(World& world, bool drawing = true);

} // namespace pombel
