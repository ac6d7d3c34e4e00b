#include "game/services/AdNetwork.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "engine/uirender/UiRenderBridge.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/ScriptedAdProvider.h"

namespace pombel {

namespace {

// House ads only where somebody can see them: a run without the interface's
// render bridge draws nothing, and its ads complete at once so that a round
// can go through its results.
std::unique_ptr<AdProvider> DefaultProvider(World& world) {
    if (world.GetSystem<UiRenderBridge>())
        return std::make_unique<HouseAdProvider>(world,
                                                 HouseAdSettings::Read(Config(world).settings));
    return std::make_unique<ScriptedAdProvider>(world, ScriptedAdProvider::Instant());
}

} // namespace

AdNetwork::AdNetwork(World& world) : provider(DefaultProvider(world)) {}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Of(World& world) {
    if (AdNetwork* existing = world.GetSystem<AdNetwork>()) return *existing;
    return world.AddSystem<AdNetwork>(world);
}

AdProvider& AdNetwork::Install(World& world, std::unique_ptr<AdProvider> provider) {
    AdNetwork& network = Of(world);
    if (!provider) {
        Log::Error("Ads: no provider given; the ad network keeps its own.");
        return *network.provider;
    }
    network.provider = std::move(provider);
    return *network.provider;
}

void AdNetwork::Update(World& world) {
    provider->Update(world);
    provider->DeliverEvents();
}

} // namespace pombel
