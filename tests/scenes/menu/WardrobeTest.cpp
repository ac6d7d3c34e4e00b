// The wardrobe in the real menu: a tap on a cell dresses the player's
// fighter on the podium, and the next round is played in that gear by the
// player alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/uirender/UiBridges.h"
#include "game/arena/Bot.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Player.h"
#include "game/progression/IdList.h"
#include "game/progression/ItemUI.h"
#include "game/progression/SelectCategory.h"
#include "game/progression/SkinManager.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

// A hat no bot look has.
constexpr const char* Cap = "head_aviator_cap";

// Whether anything of `itemId` hangs under `model`.
bool Wears(const SceneObject& model, const std::string& itemId) {
    for (const Gear* gear : model.GetComponentsInChildren<Gear>()) {
        if (gear->Object().Name().rfind(itemId + ".", 0) == 0) return true;
    }
    return false;
}

class WardrobeMenu : public test::MenuFixture {
protected:
    // A tap through the window at the middle of a tab or a cell, as a
    // finger makes it: down in one frame, up in the next.
    void Tap(const Component& widget) {
        const RectTransform* rect = widget.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->ScreenRect().Centre();
        window.PressPointer(Input::MousePointerId, at);
        Step();
        window.ReleasePointer(Input::MousePointerId, at);
        StepSeconds(0.3f); // the selection's animation
    }
};

TEST_F(WardrobeMenu, ATapDressesTheModelAndTheNextRoundIsPlayedInThatGearByThePlayerAlone) {
    GetStore().SetString(SavedKeys::UnlockedGear,
                         GetStore().GetString(SavedKeys::UnlockedGear) + "," + Cap);
    Launch();
    InstallUiBridges(GetWorld(), false); // window input reaches the interface
    Settle();
    Ui().ShowWardrobe();
    ASSERT_TRUE(StepUntil([this] { return Ui().wardrobe.IsInteractable(); }));

    SkinManager& wardrobe = *SkinManager::Instance(GetWorld());
    ASSERT_TRUE(wardrobe.equipment);
    const SceneObject& podium = wardrobe.equipment->Object();
    SelectCategory* head = nullptr;
    for (SelectCategory* tab : GetWorld().FindObjectsOfType<SelectCategory>())
        if (tab->Category() == ItemSlot::Head) head = tab;
    ASSERT_NE(head, nullptr);
    Tap(*head);
    ASSERT_NE(wardrobe.CellOf(Cap), nullptr);
    Tap(*wardrobe.CellOf(Cap));
    EXPECT_TRUE(Wears(podium, Cap));
    EXPECT_FALSE(Wears(podium, "head_default"));
    EXPECT_TRUE(IdList::Contains(GetStore().GetString(SavedKeys::CurrentGear), Cap));

    GetWorld().Scenes().Load("Main");
    Step();
    const Player* player = GetWorld().FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->skinGameobject);
    EXPECT_TRUE(Wears(*player->skinGameobject, Cap));
    const std::vector<Bot*> bots = GetWorld().FindObjectsOfType<Bot>();
    ASSERT_FALSE(bots.empty());
    for (const Bot* bot : bots)
        EXPECT_FALSE(Wears(bot->Object(), Cap)) << bot->Object().Name();
}

} // namespace
} // namespace pombel
