#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Achievement;
class Image;
class SceneObject;
class Text;
class UiMaterial;

// Shows the achievement the player is working on: its badge in grey, its
// description with both counts in two texts (one the other's shadow) and a
// bar of its progress. Hidden (fully transparent) until it is given one.
class AchievementPanel : public Component {
public:
    Ref<Image> backgroundImage{};
    std::shared_ptr<UiMaterial> blackAndWhiteMaterial{};
    Ref<SceneObject> lockGameobject{};
    Ref<SceneObject> progressGameobject{};
    Ref<Text> achievementBlackTMP{};
    Ref<Text> achievementYellowTMP{};
    Ref<Text> progressTMP{};
    Ref<Image> fillImage{};
    std::shared_ptr<const Achievement> nextAchievement{};

    void Awake() override;

    void SetNextAchievement(std::shared_ptr<const Achievement> achievement);
    void GameEnd() {}
    void Unlock() {}

    static constexpr const char* StrengthProperty = "_BlackAndWhiteStrength";
};

} // namespace pombel
