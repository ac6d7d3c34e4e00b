/*
 * Fills a world's registries with what the game is built from: physics layers, then animation
 * clips, then a builder function for each prefab id. The builders are only stored here and run
 * later, when a template is instantiated, as BuildBotFighter does.
 */
#include "scenes/prefabs/PrefabCatalog.h"

#include "engine/physics/PhysicsWorld.h"

#include "engine/anim/ClipRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/GearPrefabs.h"
#include "scenes/prefabs/HumanoidClips.h"
#include "scenes/prefabs/MonsterClips.h"
#include "scenes/prefabs/MonsterPrefabs.h"
#include "scenes/prefabs/PowerUpPrefabs.h"
#include "scenes/prefabs/WeaponPrefabs.h"

namespace pombel {

void RegisterPrefabs(World& world) {
    // The game's physics layers get their numbers here, always the same ones,
    // whatever asks for a layer first.
    PhysicsLayers& layers = Physics(world).Layers();
    // The order of these two calls is part of the numbering, so new layers belong after them.
    layers.Define(Layers::Slime);
    layers.Define(Layers::Character);

    // Clips first: the templates' controllers name them when they load.
    RegisterHumanoidClips(Clips(world));
    RegisterMonsterClips(Clips(world));

    PrefabRegistry& prefabs = Prefabs(world);
    // Skips an id that is already taken, so a repeated call neither registers twice nor replaces a
    // template: the first registration wins.
    const auto add = [&prefabs](const char* id, PrefabBuilder builder) {
        if (!prefabs.Has(id)) prefabs.Register(id, std::move(builder));
    };
    // The lambda gives the registry a callable that takes the root alone, whatever else the
    // builder function accepts or returns.
    add(PrefabId::Fighter, [](SceneObject& root) { BuildFighter(root); });
    add(PrefabId::FighterBody, BuildFighterBody);
    add(PrefabId::FighterModel, [](SceneObject& root) { BuildFighterModel(root); });
    add(PrefabId::Slime, BuildSlime);
    add(PrefabId::Ghost, BuildGhost);
    add(PrefabId::Egglet, BuildEgglet);
    add(PrefabId::SlimePuff, BuildSlimePuff);
    add(PrefabId::GhostPuff, BuildGhostPuff);
    add(PrefabId::EggletPuff, BuildEggletPuff);
    add(PrefabId::BonusExpItem, BuildBonusExpItem);
    add(PrefabId::InvulnerabilityItem, BuildInvulnerabilityItem);
    add(PrefabId::SpeedBoostItem, BuildSpeedBoostItem);
    add(PrefabId::BonusExpText, BuildBonusExpText);
    add(PrefabId::SpeedBoostText, BuildSpeedBoostText);
    add(PrefabId::Sword, BuildSword);
    add(PrefabId::Axe, BuildAxe);
    add(PrefabId::Hammer, BuildHammer);
    add(PrefabId::Dagger, BuildDagger);
    // The catalogue's gear, named by its item records.
    RegisterGearPrefabs(prefabs);
}

} // namespace pombel
