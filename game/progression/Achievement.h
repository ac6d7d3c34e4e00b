#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include <nlohmann/json_fwd.hpp>

namespace pombel {

class KeyValueStore;

// How an achievement's badge is painted (see AchievementPicture).
enum class AchievementSymbol { Sword, Flame };

struct AchievementPictureDef {
    AchievementSymbol symbol = AchievementSymbol::Sword;
    glm::vec4 color{0.95f, 0.70f, 0.20f, 1.0f}; // the badge's face
};

// One achievement as authored under resources/Achievements/. Completion is
// never stored: it is worked out from the saved statistic each time, and an
// achievement counts only once every one before it in its chain does.
class Achievement {
public:
    std::string id{};
    std::string title{};
    std::string description{}; // "{0}" is the current count, "{1}" the required one
    int requiredCount = 1;
    std::string prefsFieldName{}; // the saved integer that holds the count
    std::shared_ptr<const Achievement> requiredAchievement{};
    std::string image{}; // the badge's interface picture
    AchievementPictureDef picture{};
    std::string requiredId{}; // as authored; linked into requiredAchievement on load

    const std::string& Id() const { return id; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    int RequiredCount() const { return requiredCount; }
    const std::string& PrefsFieldName() const { return prefsFieldName; }
    const std::string& Image() const { return image; }

    int CurrentCount(const KeyValueStore& store) const;
    // Current over required; above 1 once exceeded.
    float Progress(const KeyValueStore& store) const;
    bool IsComplete(const KeyValueStore& store) const;
    bool ArePrerequisitesComplete(const KeyValueStore& store) const;
    // The description with both counts filled in.
    std::string FormattedDescription(const KeyValueStore& store) const;

    // Replaces every "{0}" with `current` and every "{1}" with `required`.
    static std::string Format(const std::string& description, int current, int required);
    // One record's fields; nothing on a missing or wrong field (`problem` says which).
    static std::optional<Achievement> Parse(const nlohmann::json& record, std::string& problem);
    // The badge's picture name for an id.
    static std::string ImageName(const std::string& id);

    static constexpr int MaxRequiredCount = 1'000'000;
};

} // namespace pombel
