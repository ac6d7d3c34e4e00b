/*
 * Carries outcomes from the thread that raises them to the main loop through one locked list.
 * Taking them swaps in an empty list, so each is handed out once, in the order raised.
 */
#include "game/services/PurchaseProvider.h"

#include <utility>

namespace pombel {

std::vector<PurchaseOutcome> PurchaseProvider::TakeOutcomes() {
    std::lock_guard lock(raisedMutex);
    return std::exchange(raised, {});
}

void PurchaseProvider::RaisePaid(PurchaseProduct product) {
    std::lock_guard lock(raisedMutex);
    raised.push_back({.product = std::move(product), .paid = true});
}

void PurchaseProvider::RaiseFailed(PurchaseProduct product, PurchaseFailureReason reason) {
    std::lock_guard lock(raisedMutex);
    raised.push_back({.product = std::move(product), .paid = false, .reason = reason});
}

} // namespace pombel
