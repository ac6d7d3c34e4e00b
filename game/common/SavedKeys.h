#pragma once

namespace pombel::SavedKeys {

// Every key the game keeps in the persistent store. docs/saved-keys.md has
// the full table: type, first-launch value, read default, writers, readers.
inline constexpr const char* GameVersion = "GameVersion";
inline constexpr const char* GamesCount = "GamesCount";
inline constexpr const char* Gutos = "Gutos";
inline constexpr const char* Crowns = "Crowns";
inline constexpr const char* Level = "Level";
inline constexpr const char* AccumulatedExperience = "AccumulatedExperience";
inline constexpr const char* PlayerName = "PlayerName";
inline constexpr const char* CurrentGear = "CurrentGear";
inline constexpr const char* UnlockedGear = "UnlockedGear";
inline constexpr const char* UnlockedBattlePassItems = "UnlockedBattlePassItems";
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* SelectedPlayLevel = "SelectedPlayLevel";
inline constexpr const char* MaxCombo = "MaxCombo";
inline constexpr const char* AppLaunches = "AppLaunches";
inline constexpr const char* ShopButtonClicks = "ShopButtonClicks";
inline constexpr const char* BattlePassButtonClicks = "BattlePassButtonClicks";
inline constexpr const char* SettingsButtonClicks = "SettingsButtonClicks";
inline constexpr const char* ReviewRating = "ReviewRating";
// Set once the player typed a name on the first-start panel (the seeded
// "PlayerName" is a default, so its presence says nothing).
inline constexpr const char* PlayerNameChosen = "PlayerNameChosen";
// The feedback forms not yet accepted by the endpoint (see FeedbackOutbox).
inline constexpr const char* FeedbackOutbox = "FeedbackOutbox";
inline constexpr const char* FirstAppOpenTicks = "FirstAppOpenTicks";
// The settings screen's choices; absent means the game's own default.
inline constexpr const char* SettingsMusicVolume = "SettingsMusicVolume";
inline constexpr const char* SettingsEffectsVolume = "SettingsEffectsVolume";
inline constexpr const char* SettingsAnalyticsSharing = "SettingsAnalyticsSharing";
inline constexpr const char* SettingsReducedMotion = "SettingsReducedMotion";
// A coin pack paid for and not yet granted is kept under this prefix and
// its purchase number ("PendingPurchase7"), until the grant clears it.
inline constexpr const char* PendingPurchasePrefix = "PendingPurchase";
// Numbers the coin-pack purchases, so each pending record has a key of its own.
inline constexpr const char* PurchaseCount = "PurchaseCount";
// Win counters are "Wins" followed directly by an arena scene name.
inline constexpr const char* WinsPrefix = "Wins";
// The three arenas' counters, which the results add up.
inline constexpr const char* WinsForest = "WinsForest";
inline constexpr const char* WinsDesert = "WinsDesert";
inline constexpr const char* WinsDungeon = "WinsDungeon";

// "AppLaunches" reads as 1 when absent.
inline constexpr int AppLaunchesDefault = 1;

} // namespace pombel::SavedKeys
