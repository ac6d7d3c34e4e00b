#!/usr/bin/env bash
# Configures and builds one preset ("default" or "asan"). Extra arguments go
# to the build (e.g. --target pombel).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
jobs=${POMBEL_JOBS:-$(nproc)}
dir=build; [[ "$preset" == default ]] || dir="build-$preset"
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$jobs" "$@"
