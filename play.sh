#!/usr/bin/env bash
# Installs what is missing, builds the game and its server and starts both:
# the server on a free loopback port in the background (its database in
# <XDG data>/pombel-server), the game pointed at it, the server stopped
# when the game ends, however it ends. With no display it plays a headless
# run and prints the result. Arguments go to the game. POMBEL_PLAY_SERVER=0
# starts no server; addresses already set in the environment are kept.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh default --target pombel pombel-server

game=(./build/pombel)
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found, playing headless"
  # The menu waits for a player; headless, the round is played directly.
  game+=(--headless --scene Main)
fi

server_pid=""
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}

start_server() {
  local data="${XDG_DATA_HOME:-}"
  [[ "$data" == /* ]] || data="$HOME/.local/share"
  local folder="$data/pombel-server"
  mkdir -p "$folder"
  local ready
  ready=$(mktemp)
  # Its request log goes to a file, not over the game's output.
  ./build/pombel-server --listen 127.0.0.1:0 >"$ready" 2>>"$folder/server.log" &
  server_pid=$!
  local line="" tries=0
  while [[ $tries -lt 100 ]] && kill -0 "$server_pid" 2>/dev/null; do
    line=$(head -n 1 "$ready")
    [[ "$line" == "pombel-server listening on "* ]] && break
    sleep 0.05
    tries=$((tries + 1))
  done
  rm -f "$ready"
  if [[ "$line" != "pombel-server listening on "* ]]; then
    echo "play: the server did not start (see $folder/server.log); playing without it" >&2
    stop_server
    return
  fi
  local base="http://${line#pombel-server listening on }"
  echo "play: pombel-server at $base"
  export POMBEL_TIME_SERVICE_URL="${POMBEL_TIME_SERVICE_URL:-$base}"
  export POMBEL_FEEDBACK_ENDPOINT="${POMBEL_FEEDBACK_ENDPOINT:-$base}"
  export POMBEL_ANALYTICS_ENDPOINT="${POMBEL_ANALYTICS_ENDPOINT:-$base/api/events}"
}

if [[ "${POMBEL_PLAY_SERVER:-1}" != 0 ]]; then
  # Until the game runs, a stop of this script stops the server too.
  trap stop_server EXIT
  trap 'stop_server; exit 130' INT
  trap 'stop_server; exit 143' TERM
  start_server
  if [[ -n "$server_pid" ]]; then
    # The game replaces this script (so Ctrl-C and signals reach it as
    # before); a watcher stops the server once the game is gone, however
    # it ended.
    game_pid=$$
    (
      while kill -0 "$game_pid" 2>/dev/null; do sleep 0.2; done
      kill -TERM "$server_pid" 2>/dev/null || true
    ) </dev/null >/dev/null 2>&1 &
  fi
  trap - EXIT INT TERM
fi
exec "${game[@]}" "$@"
