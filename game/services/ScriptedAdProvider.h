#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/services/AdProvider.h"

namespace pombel {

struct ScriptedAdDef {
    // Loads finish inside Load (as failures with `failLoads`); otherwise each
    // waits for FinishLoad or FailLoad.
    bool loadAtOnce = true;
    bool failLoads = false;
    // A shown interstitial or rewarded video plays through by itself: on the
    // frame after it opened, a rewarded video earns its reward, then it closes.
    bool playThrough = false;
};

// An ad network that shows nothing and does what it is told: headless runs
// use the instant one, tests script loads, rewards and closes. Its events
// still reach the game only on the main loop, like any network's.
class ScriptedAdProvider : public AdProvider {
public:
    // Everything loads at once and every full-screen ad is watched to the
    // end on the next frame: for runs nobody watches.
    static ScriptedAdDef Instant() { return {.loadAtOnce = true, .playThrough = true}; }

    explicit ScriptedAdProvider(World& world, ScriptedAdDef def = {});

    AdId Create(AdFormat format, const std::string& unitId) override;
    void Load(AdId ad) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Update(World& world) override;

    // The network's side, scripted. Each applies only to an ad in the state
    // it needs (loading, or open) and is ignored otherwise.
    void FinishLoad(AdId ad);
    void FailLoad(AdId ad, std::string reason = "no fill");
    void Earn(AdId ad);
    void Close(AdId ad);

    // What the game asked for, one line a call, oldest first:
    // "Initialize", "Create rewarded video house-rewarded", "Load 3",
    // "Show 3", "Release 3".
    const std::vector<std::string>& Calls() const { return calls; }
    // Called with each line as it is noted.
    std::function<void(const std::string& call)> onCall;
    // The newest ad of a format, or NoAd.
    AdId Latest(AdFormat format) const;
    // Ads of a format created and not yet released.
    int LiveCount(AdFormat format) const;
    int ShownCount(AdFormat format) const;
    bool IsOpen(AdId ad) const;

protected:
    void StartNetwork() override;
    void Forget(AdId ad) override;

private:
    enum class State { Created, Loading, Loaded, Failed, Open, Closed };
    struct Ad {
        AdFormat format = AdFormat::Banner;
        State state = State::Created;
        int64_t openedInFrame = 0;
        bool earned = false;
    };
    Ad* Find(AdId ad);
    const Ad* Find(AdId ad) const;
    void Note(std::string call);

    World& world;
    ScriptedAdDef def;
    std::map<AdId, Ad> ads;
    AdId nextId = 1;
    std::vector<std::string> calls;
    std::map<AdFormat, int> shown;
};

} // namespace pombel
