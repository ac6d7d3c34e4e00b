#pragma once

#include <string_view>

namespace pombel {

class StoreBatch;

// Whoever keeps the owned gear of the current scene: adds a granted item,
// staging its store write in the caller's batch so the grant and its
// bookkeeping survive a kill together or not at all.
class GearUnlocker {
public:
    virtual ~GearUnlocker() = default;
    virtual void StageUnlock(std::string_view itemId, StoreBatch& batch) = 0;
};

} // namespace pombel
