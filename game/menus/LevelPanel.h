#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Achievement;
class Button;
class Image;
class Text;
class UiMaterial;

// One arena in the chooser. An arena without an achievement (or with a
// complete one) is open; a locked one shows a greyed picture with the lock
// and, when it is the next one to earn, its achievement's progress.
class LevelPanel : public Component {
public:
    // Scene data.
    std::string levelName{};                          // the backdrop scene; the panel's key
    std::string playLevelName{};                      // the play scene
    std::shared_ptr<const Achievement> achievement{}; // none: always open
    Ref<SceneObject> lockGameobject{};
    Ref<SceneObject> progressGameobject{};
    Ref<Image> fillImage{};
    Ref<Text> achievementBlackTMP{};
    Ref<Text> achievementYellowTMP{};
    Ref<SceneObject> selectionGameobject{};
    std::shared_ptr<UiMaterial> blackAndWhiteMaterial{};
    Ref<Image> backgroundImage{};
    glm::vec4 lockedBackgroundTint{0.55f, 0.55f, 0.6f, 1.0f};
    Ref<Button> levelButton{};
    bool fog = true;
    glm::vec4 fogColor{1.0f};

    void Awake() override;

    void SetSelected(bool active);
    bool Fog() const { return fog; }
    const glm::vec4& FogColor() const { return fogColor; }
    const std::string& LevelName() const { return levelName; }
    bool IsOpen() const;

    // The achievement's description with "{0}" and "{1}" filled in.
    static std::string FormatProgress(const std::string& description, int current, int required);
};

} // namespace pombel
