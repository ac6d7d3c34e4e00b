#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace pombel {

class LevelPanel;
class UIManager;
class World;

// The arena chooser: keeps the selected arena's backdrop loaded under the
// menu (time stands still while one loads), remembers the selection in the
// store, and starts a round in it: "Main" replaces every scene, then the
// arena's play scene is added.
class LevelManager : public Component {
public:
    // The menu scene's chooser, or null.
    static LevelManager* Instance(World& world);

    // The backdrop this chooser loaded last ("" when none); kept by the world
    // across scene loads, so during a round it still names the menu's choice.
    static const std::string& LoadedSceneName(World& world);
    static void SetLoadedSceneName(World& world, std::string name);

    // Scene data.
    std::vector<Ref<LevelPanel>> levelPanels{}; // the chooser's order
    Ref<UIManager> uiManager{};

    std::string playLevelName{};

    void Awake() override;

    // Selects the arena whose backdrop is `levelName` and shows it.
    void LoadLevel(const std::string& levelName);
    // Remembers the selected arena's play scene and picks its music.
    void SetPlayLevelName(const std::string& name);
    // Starts a round in the selected arena.
    void LoadPlayLevel();
    void HideLevels();

    static constexpr const char* RoundSceneName = "Main";

private:
    LevelPanel* FindPanel(const std::string& levelName) const;
    // Marks the arena (the first one for a name no panel has) and swaps the
    // backdrop in; the panel shown, or null when there are none.
    const LevelPanel* ShowBackdrop(const std::string& requested);
    // Time is back; shows the arena tapped while loading, else closes the chooser.
    void BackdropLoaded();

    AsyncHandle backdropLoad{}; // the backdrop being added, until it is in
    std::string queuedLevel{};  // the last arena tapped while it was
};

} // namespace pombel
