#pragma once

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"

namespace pombel {

class KeyValueStore;
class Random;

// Seeds the saved game on the first launch and applies the one layout
// migration. Wakes before every other component so nothing reads an
// unseeded store.
class SaveManager : public Component {
public:
    int ExecutionOrder() const override { return ExecutionOrders::SaveManager; }
    void Awake() override;

    // The two steps, also usable without a scene (tools, tests).
    static void SeedFirstLaunch(KeyValueStore& store, Random& random);
    static void Migrate(KeyValueStore& store);

    // The seeded name: "Pombel" and a number from 1 to 1399 in four digits.
    static constexpr int PlayerNumberMin = 1;
    static constexpr int PlayerNumberEnd = 1400; // excluded
    static constexpr int CurrentVersion = 1;
};

} // namespace pombel
