#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test: the normal build, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (skip that with POMBEL_SKIP_SANITIZE=1 for a
# quick local run), then a few seconds of every fuzz target when clang with
# libFuzzer is there (POMBEL_FUZZ=1 installs it, POMBEL_FUZZ=0 skips the stage).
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

if [[ "${POMBEL_FUZZ:-}" != 0 ]]; then
  if fuzz/run.sh --available; then
    fuzz/run.sh "${POMBEL_FUZZ_SECONDS:-3}"
  else
    echo "fuzz: skipped: clang-14 with libFuzzer is not installed (POMBEL_FUZZ=1 ./test.sh installs it)"
  fi
fi
