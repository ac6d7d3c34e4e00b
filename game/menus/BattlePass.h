#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/RewardStrip.h"

namespace pombel {

class BattlePassItem;
class Image;
class RectTransform;
class Text;
class UIManager;
class WidgetGroup;
class World;

// The battle pass screen: one reward cell per level, reached ones unlocked,
// later ones locked, and the season's countdown. At its creation it hands
// every reached reward never collected to the menu's unlock queue, so a
// reward reached in a round left early is collected at the next menu. The
// cells are the catalogue's battlePassByLevel, the list the round's results
// read too. Selecting a gear reward tries it on the wardrobe's model while
// the screen shows.
class BattlePass : public Component {
public:
    // The menu scene's battle pass, or null.
    static BattlePass* Instance(World& world);

    // Made at creation, in level order: cell i is level i + 1.
    std::vector<Ref<BattlePassItem>> items;
    // Line j joins cell j and cell j + 1.
    std::vector<Ref<Image>> lines;
    // Scene data.
    Ref<WidgetGroup> canvasGroup{}; // off while a selection animates
    Ref<RectTransform> content{};   // the strip that scrolls
    Ref<Text> daysLeftTMP{};
    Ref<UIManager> uiManager{};
    glm::vec4 backgroundUnlockedColor{1.0f};
    glm::vec4 backgroundLockedColor{1.0f};
    glm::vec4 lineUnlockedColor{1.0f};
    glm::vec4 lineLockedColor{1.0f};
    RewardCellDef cellDef{};
    MenuLook look{};
    // The season's last day ("YYYY-MM-DD", local midnight), from the settings.
    std::string seasonEnd{};
    // The device's clock; tests set their own.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    Ref<BattlePassItem> selectedItem{};

    void Awake() override;
    // Gear icons are drawn as the screen is shown (it opens after this
    // frame's updates).
    void OnEnable() override;
    void LateUpdate() override;

    void Select(BattlePassItem& item);
    void OnSelectComplete();
    // The picture's name of a reward.
    std::string GetIcon(std::string_view battlePassItemId) const;
    void TryEquipOnOpen();
    void TryDequipOnClose();

    // The content's x that brings cell `index` to the strip's middle.
    float ContentX(int index) const;
    int IndexOf(const BattlePassItem& item) const;

    // Days from `now` to local midnight starting `endDate`; none for a date
    // that does not read as YYYY-MM-DD.
    static std::optional<double> DaysUntil(std::string_view endDate, std::time_t now);
    // "Ends in 04 Days": the days rounded up, at least two digits.
    static std::string DaysLeftText(double days);

    static constexpr float SlideSeconds = 0.2f;

private:
    void ShowDaysLeft();
    void TryOn(bool on);
    void DrawQueuedIcons();
    std::vector<std::string> iconsToDraw{}; // gear item ids
    bool enabledAtBuild = true;
};

} // namespace pombel
