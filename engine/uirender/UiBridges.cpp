#include "engine/uirender/UiBridges.h"

#include "engine/core/World.h"
#include "engine/uirender/UiInputBridge.h"
#include "engine/uirender/UiRenderBridge.h"

namespace pombel {

void InstallUiBridges(World& world) {
    if (!world.GetSystem<UiInputBridge>()) world.AddSystem<UiInputBridge>();
    if (!world.GetSystem<UiRenderBridge>()) world.AddSystem<UiRenderBridge>();
}

} // namespace pombel
