/*
 * Adds the input and render systems to a world only where they are missing; without drawing it
 * turns the draw list off and returns before the render bridge.
 */
#include "engine/uirender/UiBridges.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/UiInputBridge.h"
#include "engine/uirender/UiRenderBridge.h"

namespace pombel {

void InstallUiBridges(World& world, bool drawing) {
    if (!world.GetSystem<UiInputBridge>()) world.AddSystem<UiInputBridge>();
    if (!drawing) {
        UiSystem::Of(world).SetDrawListWanted(false);
        return;
    }
    if (!world.GetSystem<UiRenderBridge>()) world.AddSystem<UiRenderBridge>();
}

} // namespace pombel
