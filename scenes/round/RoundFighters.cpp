#include "scenes/round/RoundFighters.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Player.h"
#include "game/fighters/ScorePanel.h"
#include "scenes/prefabs/LookPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/BotFighter.h"
#include "scenes/round/Scoreboard.h"

namespace pombel {

namespace {

// Every number of the round's bots and looks in one place.
struct RoundFightersData {
    // One bot per color (its place and name on the board). They stand on a
    // ring round the middle, the first up the screen, the rest spaced
    // evenly clockwise.
    std::vector<glm::vec4> botColors{{0.30f, 0.62f, 0.98f, 1.0f},
                                     {0.42f, 0.85f, 0.35f, 1.0f},
                                     {0.74f, 0.48f, 0.98f, 1.0f},
                                     {1.00f, 0.80f, 0.22f, 1.0f},
                                     {0.25f, 0.86f, 0.84f, 1.0f}};
    float ringRadius = 6.0f;
    const char* botNamePrefix = "Bot"; // "Bot1" ...: the bots' tween ids
    float botSpeed = 5.0f;             // as fast as the player's run

    // The display model of the player's look, out of every camera's sight
    // (they see 500 units at most) until the results show it.
    glm::vec3 displayPosition{0.0f, -1000.0f, 0.0f};
};
const RoundFightersData Data;

glm::vec3 RingPosition(size_t index, size_t count) {
    const float angle =
        glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(count);
    return Data.ringRadius * glm::vec3(std::sin(angle), 0.0f, std::cos(angle));
}

Ref<Equipment> DisplayModel(World& world) {
    const Ref<SceneObject> model = Prefabs(world).Instantiate(
        world, PrefabId::FighterModel, Data.displayPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!model) return {};
    model->SetName(DisplayModelName);
    Equipment& equipment = Equipment::AddForDisplay(*model);
    // Out of every camera's sight all round: its idle waits until one looks.
    if (auto* animator = model->GetComponent<Animator>()) {
        animator->applyRootMotion = false;
        animator->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    }
    return Ref<Equipment>(equipment);
}

} // namespace

void BuildRoundFighters(Scene& scene, RectTransform& rows) {
    World& world = scene.GetWorld();
    World::BuildScope build(world);
    RegisterPrefabs(world);

    SceneObject& outfitterObject = scene.CreateObject(OutfitterName);
    InGameSkinManager& outfitter = outfitterObject.AddComponent<InGameSkinManager>();
    outfitter.skinPrefabs = RegisterLookPrefabs(world);
    outfitter.renderSkinEquipment = DisplayModel(world);
    Player* player = world.FindObjectOfType<Player>();
    SceneObject* playerModel = player ? player->skinGameobject.Get() : nullptr;
    if (playerModel) outfitter.equipment = playerModel->GetComponent<Equipment>();
    if (!outfitter.equipment) Log::Error("Round: no player's fighter to dress from the saved gear");

    const size_t bots = Data.botColors.size();
    for (size_t i = 0; i < bots; ++i) {
        BuildBotFighter(
            world, {.position = RingPosition(i, bots),
                    .color = Data.botColors[i],
                    .row = AddScoreRow(rows, static_cast<int>(rows.GetTransform().ChildCount())),
                    .botName = Data.botNamePrefix + std::to_string(i + 1),
                    .speed = Data.botSpeed});
    }
}

} // namespace pombel
