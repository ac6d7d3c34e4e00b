#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pombel {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    int frames = -1;        // headless: frames to run; -1 runs until the game quits
    uint64_t seed = 0;      // one seed drives every random draw of the run
    bool seedGiven = false; // false: the seed was drawn from the system's entropy
    std::string dataDir;    // empty: the user's data folder
    bool dataDirGiven = false;
    std::string scene;       // empty: the game's first scene
    bool dumpStore = false;  // print the saved keys and exit
    bool dumpEvents = false; // print the analytics events and exit
    std::string screenshot;  // windowed: save the picture here and quit
    float screenshotAfter = 1.0f;
    float closeUpAt = -1.0f; // windowed: press A (the round's close-up) after this; < 0: never
    bool verbose = false;    // also log debug lines (start-up timings)
    std::vector<std::string> tool; // a maintenance tool's name and its arguments
    std::string toolOut;           // the file a tool writes; empty: its own default
    bool autoplay = false;         // headless: an autopilot plays whole rounds
    int rounds = 1;                // autoplay: rounds to play
    bool roundsGiven = false;
    std::string arena;  // sets the saved "SelectedPlayLevel" for the run; empty: as saved
    std::string record; // write the seed and the player's pointer input to this file
    std::string replay; // headless: play this recording back
};

// Headless runs stop here when the game never asks to quit.
inline constexpr int HeadlessFrameLimit = 60 * 60 * 10;
// Frame step of headless runs: the same 60 frames per second as the window.
inline constexpr float HeadlessFrameStep = 1.0f / 60.0f;

} // namespace pombel
