#pragma once

namespace pombel {

// Credits the Gutos a rewarded video earned. The game state implements it
// (its AddCoins is the one writer of the balance); the advertising manager
// credits the first receiver it finds, once per reward.
class RewardedCoinsReceiver {
public:
    virtual ~RewardedCoinsReceiver() = default;
    virtual void ReceiveRewardedCoins(int gutos) = 0;
};

} // namespace pombel
