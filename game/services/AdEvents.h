#pragma once

#include <functional>
#include <string>

namespace pombel {

// What an ad object reports, in the order an ad usually goes through it.
enum class AdEventType { Loaded, FailedToLoad, Opened, EarnedReward, Closed };

// The handlers of one ad object, each optional. They run on the main loop
// only (AdProvider::DeliverEvents), whichever thread the network raised the
// event on. `detail` is the network's reason for a failed load.
struct AdEvents {
    std::function<void()> loaded{};
    std::function<void(const std::string& detail)> failedToLoad{};
    std::function<void()> opened{};
    std::function<void()> earnedReward{};
    std::function<void()> closed{};
};

} // namespace pombel
