#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/services/PurchaseProvider.h"

namespace pombel {

// A purchase service that shows nothing: headless runs and tests. By
// default every purchase is paid at once; `failWith` makes each fail with
// that reason instead, and `hold` keeps them waiting for Pay or Fail.
class ScriptedPurchaseProvider : public PurchaseProvider {
public:
    std::optional<PurchaseFailureReason> failWith;
    bool hold = false;

    void Purchase(const PurchaseProduct& product) override;

    // The service's side, scripted, for any product (known to the game or not).
    void Pay(const PurchaseProduct& product) { RaisePaid(product); }
    void Fail(const PurchaseProduct& product, PurchaseFailureReason reason) {
        RaiseFailed(product, reason);
    }

    const std::vector<PurchaseProduct>& Asked() const { return asked; }

private:
    std::vector<PurchaseProduct> asked;
};

} // namespace pombel
