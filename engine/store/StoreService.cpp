#include "engine/store/StoreService.h"

#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

namespace pombel {

void StoreService::Install(std::unique_ptr<KeyValueStore> value) {
    store = std::move(value);
}

KeyValueStore& StoreService::Get() {
    if (!store) store = std::make_unique<MemoryStore>();
    return *store;
}

KeyValueStore& Store(World& world) {
    return world.GetOrAddSystem<StoreService>().Get();
}

} // namespace pombel
