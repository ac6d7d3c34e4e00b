#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target side by side for SECONDS
# each (default 60) over a working corpus seeded from resources/. Findings
# (crash-*, leak-*, timeout-*, oom-*) land in build-fuzz/findings/<target>/ and
# make the run fail; replay one with build-fuzz/fuzz/fuzz_<Target> FILE.
#   fuzz/run.sh [SECONDS] [TARGET...]   run (all targets when none named)
#   fuzz/run.sh --available             exit 0 when clang can build libFuzzer targets
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == --available ]]; then
  command -v clang++-14 >/dev/null || exit 1
  probe=$(mktemp -d)
  trap 'rm -rf "$probe"' EXIT
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
  clang++-14 -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
  exit $?
fi

seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] ||
  targets=(Settings ResourceRecord SfxRecipe MusicTrack AudioMixer SoundTables
           AnimatorController StoreDump ServerForm ServerBatch)

./scripts/build.sh fuzz >/dev/null
bin=build-fuzz/fuzz
work=build-fuzz

seeds() {
  case "$1" in
    Settings) echo resources/config/settings.json ;;
    ResourceRecord) ls resources/Animation/*.json resources/Audio/*.json ;;
    SfxRecipe) echo resources/Audio/sfx.json ;;
    MusicTrack) echo resources/Audio/music.json ;;
    AudioMixer) echo resources/Audio/mixer.json ;;
    SoundTables) echo resources/Audio/cues.json ;;
    AnimatorController) ls resources/Animation/*.json ;;
    StoreDump) ;;
    ServerForm) echo fuzz/seeds/feedback-form.txt ;;
    ServerBatch) echo fuzz/seeds/event-batch.json ;;
  esac
}

pids=()
for target in "${targets[@]}"; do
  corpus=$work/corpus/$target
  findings=$work/findings/$target
  mkdir -p "$corpus" "$findings"
  for seed in $(seeds "$target"); do cp "$seed" "$corpus/"; done
  if [[ $target == StoreDump ]]; then
    POMBEL_FUZZ_STORE_SEED="$corpus/seed-store.db" "$bin/fuzz_$target" >/dev/null 2>&1
    rm -f "$corpus"/seed-store.db-*
  fi
  "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/json.dict -artifact_prefix="$findings/" "$corpus" \
    >"$work/fuzz_$target.log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    runs=$(grep -o 'Done [0-9]* runs' "$work/fuzz_$target.log" | tail -1 || true)
    echo "fuzz: fuzz_$target: ${runs:-done}, no findings"
  else
    failed=$((failed + 1))
    echo "fuzz: fuzz_$target FOUND A PROBLEM (log: $work/fuzz_$target.log):"
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/fuzz_$target.log" | head -5 || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
