/*
 * Gives the world one store and ties its writes to the frame. Without an installed store, the
 * first Get creates one in memory, while Flush succeeds without creating any. A handle of 0 stands
 * for no active scene.
 */
#include "engine/store/StoreService.h"

#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

namespace pombel {

void StoreService::Install(std::unique_ptr<KeyValueStore> value) {
    store = std::move(value);
}

void StoreService::HoldLock(std::unique_ptr<DataFolderLock> value) {
    lock = std::move(value);
}

void StoreService::SetWriter(std::shared_ptr<DurableWriter> value) {
    writer = std::move(value);
}

KeyValueStore& StoreService::Get() {
    if (!store) store = std::make_unique<MemoryStore>();
    return *store;
}

bool StoreService::Flush() {
    return !store || store->Flush();
}

void StoreService::EndOfFrame(World& world) {
    // Release has to precede Flush, since the writer holds this frame's writes until then and the
    // flush waits for them.
    if (writer) writer->Release();
    const Scene* active = world.Scenes().ActiveScene();
    const int handle = active ? active->Handle() : 0;
    // The first scene of a run is no change: its start-up writes go at their pace.
    if (activeScene != 0 && handle != activeScene) Flush();
    activeScene = handle;
}

KeyValueStore& Store(World& world) {
    return world.GetOrAddSystem<StoreService>().Get();
}

} // namespace pombel
