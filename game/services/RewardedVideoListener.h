#pragma once

namespace pombel {

// Told when a rewarded video closes, earned or not. The round's results
// screen implements it; the advertising manager finds every listener at the
// close, so it never needs to know the screens above it.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardedClose() = 0;
};

} // namespace pombel
