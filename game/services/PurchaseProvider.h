#pragma once

#include <mutex>
#include <vector>

#include "game/services/PurchaseProduct.h"

namespace pombel {

class World;

// What became of one purchase.
struct PurchaseOutcome {
    PurchaseProduct product;
    bool paid = false;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown; // when not paid
};

// The purchase service behind one interface, as the ad network is: the
// game asks it to buy a product; it answers, at once or later, with the
// payment or a failure. Outcomes may be raised on any thread; the game
// takes them on the main loop (PurchaseService), in the order raised.
class PurchaseProvider {
public:
    virtual ~PurchaseProvider() = default;

    // Starts buying `product` (id, currency and price from the catalogue).
    virtual void Purchase(const PurchaseProduct& product) = 0;
    // The service's own work of a frame (its screens), on the main loop.
    virtual void Update(World& /*world*/) {}

    // Main loop: what was raised before this call, oldest first.
    std::vector<PurchaseOutcome> TakeOutcomes();

protected:
    // Any thread.
    void RaisePaid(PurchaseProduct product);
    void RaiseFailed(PurchaseProduct product, PurchaseFailureReason reason);

private:
    std::mutex raisedMutex; // guards `raised` only
    std::vector<PurchaseOutcome> raised;
};

} // namespace pombel
