#pragma once

#include <array>

namespace pombel {

// Every template of the game's models, by the id data records name them by.
namespace PrefabId {
// Fighters. The body carries the fighter's physics (a solid capsule, the
// trigger volume, tag and layer "Character"), its blob shadow, the shield
// bubble and the stun stars; the model is the rig with its sixteen attach
// points, Animator and tint.
inline constexpr const char* Fighter = "Fighter";           // body + model, as the player's
inline constexpr const char* FighterBody = "FighterBody";   // body alone: a bot dresses itself
inline constexpr const char* FighterModel = "FighterModel"; // model alone: looks, the menu display
// Monsters: model, Animator, NavAgent, Rigidbody and trigger on layer "Slime",
// the kind's component (Slime, Ghost, Egglet) and the pool's Targetable.
inline constexpr const char* Slime = "Slime";
inline constexpr const char* Ghost = "Ghost";
inline constexpr const char* Egglet = "Egglet";
// Their death effects: a puff in the kind's colors, played at once.
inline constexpr const char* SlimePuff = "SlimePuff";
inline constexpr const char* GhostPuff = "GhostPuff";
inline constexpr const char* EggletPuff = "EggletPuff";
// Power-ups: a trigger (the star's tagged "Star") and a visual child that
// spins and bobs; the floating texts released when two of them are taken.
inline constexpr const char* BonusExpItem = "BonusExpItem";
inline constexpr const char* InvulnerabilityItem = "InvulnerabilityItem";
inline constexpr const char* SpeedBoostItem = "SpeedBoostItem";
inline constexpr const char* BonusExpText = "BonusExpText";
inline constexpr const char* SpeedBoostText = "SpeedBoostText";
// Weapons: hang on a hand attach point; the root's trigger is tagged
// "Weapon" and its +z runs along the blade, from the grip to the tip.
inline constexpr const char* Sword = "Sword"; // the default weapon
inline constexpr const char* Axe = "Axe";
inline constexpr const char* Hammer = "Hammer";
inline constexpr const char* Dagger = "Dagger"; // made to be worn in both hands
} // namespace PrefabId

inline constexpr std::array<const char*, 18> AllPrefabIds = {PrefabId::Fighter,
                                                             PrefabId::FighterBody,
                                                             PrefabId::FighterModel,
                                                             PrefabId::Slime,
                                                             PrefabId::Ghost,
                                                             PrefabId::Egglet,
                                                             PrefabId::SlimePuff,
                                                             PrefabId::GhostPuff,
                                                             PrefabId::EggletPuff,
                                                             PrefabId::BonusExpItem,
                                                             PrefabId::InvulnerabilityItem,
                                                             PrefabId::SpeedBoostItem,
                                                             PrefabId::BonusExpText,
                                                             PrefabId::SpeedBoostText,
                                                             PrefabId::Sword,
                                                             PrefabId::Axe,
                                                             PrefabId::Hammer,
                                                             PrefabId::Dagger};

// The animation controllers of resources/Animation/ the templates use.
namespace ControllerName {
inline constexpr const char* Fighter1H = "Fighter1H";
inline constexpr const char* FighterDualWield = "FighterDualWield";
inline constexpr const char* Slime = "Slime";
inline constexpr const char* Ghost = "Ghost";
inline constexpr const char* Egglet = "Egglet";
} // namespace ControllerName

// Names of a fighter body's parts, for the game's fighter set-up.
namespace FighterPart {
inline constexpr const char* Model = "Model";
inline constexpr const char* Shadow = "Shadow";
inline constexpr const char* Shield = "Shield";
inline constexpr const char* StunStars = "StunStars";
} // namespace FighterPart

} // namespace pombel
