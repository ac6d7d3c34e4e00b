#pragma once

namespace pombel {

class RectTransform;
class Scene;

inline constexpr const char* OutfitterName = "Outfitter";     // holds the InGameSkinManager
inline constexpr const char* DisplayModelName = "PlayerLook"; // the hidden display model

// The round's outfitter and bots, after the player's fighter is built: the
// InGameSkinManager (dressing the player's fighter and a hidden display
// model of its look from the saved gear, handing out the bot looks) and
// five bots spread round the arena, each a fighter body with its record,
// name plate and row on the board, a navigation agent and a look of its own.
// Build it inside the scene's build scope: the outfitter wakes before the
// fighters whatever the order they were made in.
void BuildRoundFighters(Scene& scene, RectTransform& rows);

} // namespace pombel
