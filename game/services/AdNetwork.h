#pragma once

#include <memory>

#include "engine/core/System.h"
#include "game/services/AdProvider.h"

namespace pombel {

class World;

// The world's ad network: one provider, driven once a frame on the main
// loop, where its events are handed to the game. Unless a provider was
// installed first, the run gets the game's own house ads when it draws an
// interface, and instant scripted ads when nothing is ever seen (headless
// runs, tests).
class AdNetwork : public System {
public:
    // After the interface routed this frame's taps (order 0), so a close
    // button's tap reaches the game in the frame it was made.
    static constexpr int UpdateOrder = 50;

    explicit AdNetwork(World& world);
    ~AdNetwork() override;

    // The world's network, made with the default provider on first use.
    static AdNetwork& Of(World& world);
    // Replaces the provider; meant before the advertising manager wakes (ads
    // made by the old one are gone with it).
    static AdProvider& Install(World& world, std::unique_ptr<AdProvider> provider);

    AdProvider& Provider() { return *provider; }

    int Order() const override { return UpdateOrder; }
    void Update(World& world) override;

private:
    std::unique_ptr<AdProvider> provider;
};

} // namespace pombel
