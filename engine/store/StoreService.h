#pragma once

#include <memory>

#include "engine/core/System.h"
#include "engine/store/KeyValueStore.h"

namespace pombel {

class World;

// Holds the world's persistent store so every component reaches the same
// one. The app installs the SQLite store; a world with none installed gets an
// in-memory store on first use (tests, tools).
class StoreService : public System {
public:
    void Install(std::unique_ptr<KeyValueStore> store);
    KeyValueStore& Get();

private:
    std::unique_ptr<KeyValueStore> store;
};

KeyValueStore& Store(World& world);

} // namespace pombel
