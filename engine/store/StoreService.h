#pragma once

#include <memory>

#include "engine/core/System.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/DurableWriter.h"
#include "engine/store/KeyValueStore.h"

namespace pombel {

class World;

// Holds the world's persistent store so every component reaches the same
// one. The app installs the SQLite store; a world with none installed gets an
// in-memory store on first use (tests, tools).
//
// At the end of every frame it releases the frame's writes to the writer
// thread (so they commit together), and a change of the active scene is a
// save point: at the end of that frame it waits until every write made
// before is committed.
class StoreService : public System {
public:
    void Install(std::unique_ptr<KeyValueStore> store);
    // The data folder's lock, held as long as the store and let go after it.
    void HoldLock(std::unique_ptr<DataFolderLock> lock);
    // The writer that holds writes until the end of their frame.
    void SetWriter(std::shared_ptr<DurableWriter> writer);
    KeyValueStore& Get();
    // Waits for every write so far (an exit, a scene change); false when the
    // store cannot write them just now (logged).
    bool Flush();

    void EndOfFrame(World& world) override;

private:
    std::unique_ptr<DataFolderLock> lock; // first: released after the store closed
    std::shared_ptr<DurableWriter> writer;
    std::unique_ptr<KeyValueStore> store;
    int activeScene = 0; // handle of the active scene at the last frame's end
};

KeyValueStore& Store(World& world);

} // namespace pombel
