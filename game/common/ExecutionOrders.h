#pragma once

namespace pombel::ExecutionOrders {

// Components that others read at their own creation wake first, in this
// order, whatever the scene lists first: the saved game is seeded and
// migrated before anything reads it, then the process-wide singletons.
inline constexpr int SaveManager = -1000;
inline constexpr int GameManager = -900;
inline constexpr int PlayerSettings = -850; // before the first event is logged
inline constexpr int AdsManager = -800;
inline constexpr int SoundManager = -700;
inline constexpr int ResourceManager = -600; // the catalogue, read by wardrobe and battle pass
// The round's outfitter: dresses the player's fighter before its set-up
// counts the weapons, and hands looks and names to the bots as they wake.
inline constexpr int InGameSkinManager = -500;
// The menu's wardrobe: the owned and worn gear ready before the battle pass
// and the unlock popup try on or add.
inline constexpr int SkinManager = -400;
inline constexpr int Default = 0;

} // namespace pombel::ExecutionOrders
