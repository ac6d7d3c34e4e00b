#pragma once

#include <glm/vec2.hpp>

#include "engine/render/FrameScene.h"

namespace pombel {

class Renderer;
class World;

// Collects what a world shows this frame: enabled cameras, mesh renderers,
// particle effects, the Graphics system's environment and quads.
FrameScene CollectFrame(World& world);

// Draws the icons asked for since the last frame (IconSnapshots), then
// collects and draws the world; the frame loop calls it after World::Step.
void RenderWorld(Renderer& renderer, World& world, glm::ivec2 screenSize);

} // namespace pombel
