#pragma once

namespace pombel {

class GearUnlocker;
class World;
struct BattlePassSO;

// Collecting a battle pass reward from a popup, the one rule the round's
// results and the menu's unlock popup share.
namespace RewardCollection {

// Appends the reward's id to "UnlockedBattlePassItems" (split, add, join:
// ",A" on an empty list) and grants it (Gutos or Crowns to the balance, gear
// through `gear`) in one store batch, so a kill leaves both or neither: a
// reward is never lost and never granted twice. Then logs
// "fb_mobile_level_achieved". Gear without an unlocker is logged and only
// recorded.
void Collect(World& world, const BattlePassSO& reward, GearUnlocker* gear);

} // namespace RewardCollection

} // namespace pombel
