#pragma once

namespace pombel {

// Parses the command line and runs the game (windowed or headless) or one of
// the maintenance commands. Returns the process exit code.
int RunApplication(int argc, char** argv);

} // namespace pombel
