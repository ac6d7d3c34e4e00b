#pragma once

#include <string>
#include <string_view>

namespace pombel {

class Random;

// Names of the sound cues the game plays. A numbered cue is its prefix
// followed by a variant drawn from 1 to its count.
namespace SoundCues {

inline constexpr const char* UIClick = "UIClick";
inline constexpr const char* Go = "Go";
inline constexpr const char* InvulnerabilityItem = "InvulnerabilityItem";
inline constexpr const char* SpeedBoostItem = "SpeedBoostItem";
inline constexpr const char* GameWon = "GameWon";
inline constexpr const char* GameLost = "GameLost";
inline constexpr const char* SliderSound = "SliderSound";
inline constexpr const char* LevelUp = "LevelUp";
inline constexpr const char* UnlockPopupShow = "UnlockPopupShow";
inline constexpr const char* UnlockPopupOk = "UnlockPopupOk";
inline constexpr const char* Coins12500 = "Coins12500";
inline constexpr const char* Coins27500 = "Coins27500";
inline constexpr const char* Coins78000 = "Coins78000";
inline constexpr const char* Coins170000 = "Coins170000";
inline constexpr const char* ItemPurchase = "ItemPurchase";
inline constexpr const char* Error = "Error";
inline constexpr const char* IAPPurchase = "IAPPurchase";

struct Numbered {
    std::string_view prefix;
    int count;
};
inline constexpr Numbered Swing{"Swing", 5};
inline constexpr Numbered MonsterHit{"MonsterHit", 5};
inline constexpr Numbered Stunned{"Stunned", 4};
inline constexpr Numbered BonusExpItem{"BonusExpItem", 5};
inline constexpr Numbered Equip{"Equip", 4};

// "Swing3", ...: the variant is drawn uniformly from 1 to `cue.count`.
std::string Draw(const Numbered& cue, Random& random);

} // namespace SoundCues

} // namespace pombel
