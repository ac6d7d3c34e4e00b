/*
 * Turns failure reasons and prices into text for logs and for the store sheet.
 */
#include "game/services/PurchaseProduct.h"

#include <charconv>

namespace pombel {

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    // There is no default label, so compilers can warn when a new reason is left out.
    case PurchaseFailureReason::Unknown:
        break;
    }
    return "Unknown";
}

std::string PriceText(double price) {
    // The shortest form of a double needs at most 24 characters. `to_chars` writes no terminator,
    // so the end comes from `result.ptr`.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, price);
    return std::string(text, result.ptr);
}

} // namespace pombel
