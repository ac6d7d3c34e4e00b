#pragma once

#include <string>
#include <string_view>

namespace pombel {

// A product as the purchase service delivers it: its id, and from its store
// metadata the ISO currency code and the localized price. `purchase` names
// a paid purchase waiting for its grant (empty when there is none).
struct PurchaseProduct {
    std::string id{};
    std::string isoCurrencyCode{};
    double localizedPrice = 0.0;
    std::string purchase{};
};

// Why the purchase service gave up on a purchase.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    PaymentDeclined,
    UserCancelled,
    Unknown,
};

// The reason's name as the log line shows it ("UserCancelled").
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

// The localized price as text: the shortest decimal that reads back as the
// same number ("1.99", "20").
std::string PriceText(double price);

} // namespace pombel
