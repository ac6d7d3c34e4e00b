#pragma once

#include "game/services/PurchaseProduct.h"

namespace pombel {

// Takes the purchase service's outcomes: the menu's interface mixes it in.
// OnPurchaseComplete grants a pack; when `product.purchase` names a pending
// record it clears that record in the same store batch as the grant.
class PurchaseReceiver {
public:
    virtual ~PurchaseReceiver() = default;
    virtual void OnPurchaseComplete(const PurchaseProduct& product) = 0;
    virtual void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) = 0;
};

} // namespace pombel
