#pragma once

#include <map>
#include <string>

#include "game/services/AdProvider.h"
#include "game/services/HouseAdScreens.h"
#include "game/services/HouseAdSettings.h"

namespace pombel {

// The game's own ad network: it fills every unit with the game's house ads
// (HouseAdScreens). Loads take `loadSeconds` of real time and end as
// failures when `failLoads` is set. A rewarded video earns its reward when
// its countdown runs out; closed earlier it earns nothing. One full-screen
// ad is open at a time.
class HouseAdProvider : public AdProvider {
public:
    HouseAdProvider(World& world, HouseAdSettings settings, HouseAdData look = {});
    ~HouseAdProvider() override;

    AdId Create(AdFormat format, const std::string& unitId) override;
    void Load(AdId ad) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Update(World& world) override;

    const HouseAdScreens& Screens() const { return screens; }

protected:
    void StartNetwork() override;
    void Forget(AdId ad) override;

private:
    enum class State { Created, Loading, Loaded, Failed, Open, Closed };
    struct Ad {
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        State state = State::Created;
        float loadLeft = 0.0f;
    };
    void EndLoad(AdId id, Ad& ad);
    void OnClosed(AdFormat format);
    void OnRewardEarned();

    HouseAdSettings settings;
    HouseAdScreens screens;
    std::map<AdId, Ad> ads;
    AdId nextId = 1;
    AdId openAd = NoAd; // the full-screen ad on screen
};

} // namespace pombel
