#include "scenes/round/RoundFighters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/arena/Bot.h"
#include "game/arena/InGameSkinManager.h"
#include "game/fighters/Character.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Player.h"
#include "game/fighters/ScorePanel.h"
#include "scenes/SceneCatalog.h"
#include "scenes/round/MainScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// The round scene as a first launch builds it.
class RoundFighters : public test::GameFixture {
protected:
    RoundFighters() {
        RegisterScenes(GetWorld().Scenes()); // the round adds its arena's play scene
        GetWorld().Scenes().Load(MainSceneName);
        bots = GetWorld().FindObjectsOfType<Bot>();
    }
    std::vector<Bot*> bots;
};

// Five bots, each named apart from the others and from the player, wearing
// a look, on its own row of the board, spread round the arena.
TEST_F(RoundFighters, FiveDressedNamedBotsSpreadRoundTheArena) {
    ASSERT_EQ(bots.size(), 5u);
    const std::string player = GetStore().GetString("PlayerName");
    std::set<std::string> names;
    std::set<std::string> rows;
    for (Bot* bot : bots) {
        const std::string& name = bot->character->CharacterName();
        EXPECT_EQ(name.rfind("Pombel", 0), 0u) << name;
        EXPECT_NE(name, player);
        names.insert(name);
        ASSERT_TRUE(bot->character->scorePanel);
        rows.insert(bot->character->scorePanel->nameText->GetText());
        ASSERT_TRUE(bot->animator);
        EXPECT_EQ(bot->animator->Object().Name().rfind("Look.", 0), 0u);
        EXPECT_NE(bot->GetComponent<NavAgent>(), nullptr);
        for (Bot* other : bots) {
            if (other == bot) continue;
            EXPECT_GT(
                glm::distance(bot->GetTransform().Position(), other->GetTransform().Position()),
                3.0f);
        }
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(rows, names);
    EXPECT_EQ(GetWorld().FindObjectsOfType<ScorePanel>(true).size(), 6u); // the board waits hidden
}

// The player's fighter wears the saved gear (the five first-launch items),
// and so does the display model, beyond every camera's reach.
TEST_F(RoundFighters, ThePlayerAndTheDisplayModelWearTheSavedGear) {
    InGameSkinManager* outfitter = InGameSkinManager::Instance(GetWorld());
    ASSERT_NE(outfitter, nullptr);
    const Player* player = GetWorld().FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(outfitter->equipment.Get(), player->skinGameobject->GetComponent<Equipment>());
    ASSERT_TRUE(outfitter->renderSkinEquipment);
    EXPECT_EQ(outfitter->renderSkinEquipment->Object().Name(), DisplayModelName);
    EXPECT_EQ(outfitter->equippedGearIDs,
              (std::vector<std::string>{"weapon_default", "head_default", "chest_default",
                                        "legs_default", "feet_default"}));
    const glm::vec3 display = outfitter->renderSkinEquipment->GetTransform().Position();
    for (const Camera* camera : GetWorld().FindObjectsOfType<Camera>())
        EXPECT_GT(glm::distance(display, camera->GetTransform().Position()), camera->farClip);
}

// Once the countdown is over the bots go after the spawner's monsters.
TEST_F(RoundFighters, BotsScoreOnceTheRoundRuns) {
    test::StepSeconds(GetWorld(), 20.0f);
    int scored = 0;
    for (Bot* bot : bots)
        scored += bot->character->Score();
    EXPECT_GT(scored, 0);
}

} // namespace
} // namespace pombel
