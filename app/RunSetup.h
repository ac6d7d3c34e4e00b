#pragma once

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/store/KeyValueStore.h"

namespace pombel {

class World;

// Everything a run needs before its first scene loads, in order: folders and
// settings, the log file in the data folder, the saved game, the scenes.
// Returns false (with the reason logged) when the run cannot start.
bool PrepareWorld(World& world, const AppOptions& options);
// PrepareWorld in two steps: folders, settings and the log file first, then
// the rest (false when the data folder cannot be made). The second step may run on a worker thread
// (the window opens meanwhile) as long as no other thread touches the world until it is done.
bool PrepareFolders(World& world, const AppOptions& options);
bool PrepareGame(World& world, const AppOptions& options);
// Reads or bakes what the first scene will ask for (the font atlas, the
// sound clips) into their process-wide caches. Safe on a worker thread under
// the same rule as PrepareGame.
void PrebakeAssets(World& world);

// `--arena`: the saved "SelectedPlayLevel" the round reads, set before the
// first scene loads. A saved game not made yet is seeded first, as the first
// scene would (the seeding would otherwise put the first arena back).
// Nothing for an empty name.
void ApplyArenaChoice(World& world, const std::string& arena);
// Makes the saved game exactly `entries`, in one write (a replay starts
// from the recorded run's saved game).
void RestoreSave(World& world, const std::vector<StoreEntry>& entries);

// `pombel --dump-store`: prints every saved key as one JSON object.
int DumpStore(const AppOptions& options);
// `pombel --dump-events`: prints the queued and sent analytics events as JSON
// lines, oldest first.
int DumpEvents(const AppOptions& options);

} // namespace pombel
