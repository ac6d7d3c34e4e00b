#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test: the normal build, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (skip that with POMBEL_SKIP_SANITIZE=1 for a
# quick local run).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=${POMBEL_JOBS:-$(nproc)}

# The code follows .clang-format (a dry run; scripts/check-format.sh --fix).
./scripts/check-format.sh

./scripts/build.sh default
ctest --preset default -j "$jobs"

if [[ "${POMBEL_SKIP_SANITIZE:-0}" != 1 ]]; then
  ./scripts/build.sh asan
  ctest --preset asan -j "$jobs"
fi
