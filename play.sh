#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display
# it plays a headless run and prints the result. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh default --target pombel
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/pombel "$@"
fi
echo "play: no display found, playing headless"
# The menu waits for a player; headless, the round is played directly.
exec ./build/pombel --headless --scene Main "$@"
