#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need
# (POMBEL_FUZZ=1 adds clang for the fuzz targets). Idempotent and quiet when everything is already there; runs apt-get update
# only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libglfw3-dev libepoxy-dev libglm-dev libstb-dev
  libopenal-dev libbox2d-dev librecast-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev
  libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev clang-format
  fonts-quicksand fonts-dejavu-core
  xvfb xauth
)
# The fuzz targets (fuzz/run.sh) need clang with libFuzzer; only on request.
if [[ "${POMBEL_FUZZ:-0}" == 1 ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
