/*
 * Keeps the round's fighters in rank order and answers questions from that order. The list is
 * gathered once on waking, and UpdateScores sorts it and passes it to the leaderboard. Placement,
 * experience and the end rows read the stored order as it stands, so a score change counts only
 * after UpdateScores.
 */
#include "game/fighters/ScoreManager.h"

#include <algorithm>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/fighters/Character.h"
#include "game/fighters/Leaderboard.h"
#include "game/fighters/ScorePanel.h"
#include "game/fighters/ThirdPersonCharacter.h"

namespace pombel {

ScoreManager* ScoreManager::Instance(World& world) {
    return InstanceOf<ScoreManager>(world);
}

void ScoreManager::Awake() {
    Instances(GetWorld()).Set(*this);
    // Fighters created later are not ranked.
    characters.clear();
    for (Character* c : GetWorld().FindObjectsOfType<Character>())
        characters.emplace_back(c);
}

void ScoreManager::UpdateScores() {
    // Destroyed fighters go first, since the sort dereferences the entries it compares.
    std::erase_if(characters, [](const Ref<Character>& c) { return !c; });
    std::stable_sort(
        characters.begin(), characters.end(),
        [](const Ref<Character>& a, const Ref<Character>& b) { return a->Score() > b->Score(); });
    if (Leaderboard* board = Leaderboard::Instance(GetWorld()))
        board->UpdateLeaderboard(characters);
}

int ScoreManager::GetPlayerPlacementIndex() const {
    int index = 0;
    for (const Ref<Character>& c : characters) {
        // Destroyed fighters take no place: with one listed ahead of a bot and the player, the
        // player's index is 1.
        if (!c) continue;
        if (c->GetComponent<ThirdPersonCharacter>()) return index;
        ++index;
    }
    Log::Error("{}: the round has no player's fighter to place", ToString());
    return -1;
}

int ScoreManager::GetPlayerPlacementExperience() const {
    const int index = GetPlayerPlacementIndex();
    if (index < 0 || index >= static_cast<int>(experienceForPlacement.size())) {
        // The missing-player case, -1, was already logged by the index lookup. Index 5 earns 10;
        // index 6 logs and earns 0.
        if (index >= 0) Log::Error("{}: no experience for place {}", ToString(), index + 1);
        return 0;
    }
    return experienceForPlacement[static_cast<size_t>(index)];
}

void ScoreManager::GameEnd() {
    std::vector<Character*> ranked;
    for (const Ref<Character>& c : characters) {
        if (c) ranked.push_back(c.Get());
    }
    for (size_t i = 0; i < endScorePanels.size() && i < ranked.size(); ++i) {
        ScorePanel* row = endScorePanels[i].Get();
        // An unset row still uses up its place: with row 0 unset, row 1 shows the second fighter.
        if (!row) continue;
        row->SetName(ranked[i]->CharacterName());
        row->SetScore(ranked[i]->Score());
        row->SetColor(ranked[i]->Color());
    }
}

} // namespace pombel
