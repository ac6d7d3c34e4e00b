/*
 * Notes each purchase asked for, then raises its outcome within the same call unless held.
 */
#include "game/services/ScriptedPurchaseProvider.h"

namespace pombel {

void ScriptedPurchaseProvider::Purchase(const PurchaseProduct& product) {
    asked.push_back(product);
    // Tested before `failWith`, so a held purchase raises nothing here even when both are set.
    if (hold) return;
    if (failWith) {
        RaiseFailed(product, *failWith);
        return;
    }
    RaisePaid(product);
}

} // namespace pombel
