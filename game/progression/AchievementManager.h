#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Achievement;
class AchievementPanel;
class KeyValueStore;
class World;

// Loads the achievement records and shows the one the player is working on.
// The locked list is worked out once, at creation: what the player earns
// meanwhile shows at the next menu.
class AchievementManager : public Component {
public:
    using Records = std::vector<std::shared_ptr<const Achievement>>;

    static AchievementManager* Instance(World& world);

    Ref<AchievementPanel> nextAchievementPanel{};
    std::string achievementsRelativePath = DefaultFolder;
    Records allAchievements{}; // read at Awake unless the scene handed them over
    Records lockedAchievements{};

    void Awake() override;
    void OnDestroy() override;

    // Shows the next achievement on the panel; with every one complete the
    // panel stays hidden. None or several next ones (a broken chain) are an
    // error and show nothing.
    void Setup();

    // The one locked achievement whose chain is complete, or null (with an
    // error when there are none or several).
    static std::shared_ptr<const Achievement> PickNext(const Records& locked,
                                                       const KeyValueStore& store);
    // Every record under the folder, each linked to the one it requires. A
    // record naming an unknown or looping prerequisite keeps none (logged).
    static Records Load(const std::filesystem::path& resourceDir, const std::string& folder);
    // The record with this id, or null.
    static std::shared_ptr<const Achievement> Find(const Records& records, const std::string& id);

    static constexpr const char* DefaultFolder = "Achievements/";
    static constexpr const char* GameEndEvent = "GameEnd";
};

} // namespace pombel
