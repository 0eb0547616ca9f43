#!/usr/bin/env bash
# Installs what is missing and builds into build/: every target, or the ones named.
#   scripts/build.sh [target ...]
# ZIVO_BUILD_DIR names another build folder; ZIVO_SANITIZE and ZIVO_WERROR, when set, go
# to the CMake options of those names (sanitizers, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${ZIVO_BUILD_DIR:-build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[[ -n ${ZIVO_SANITIZE+set} ]] && options+=(-DZIVO_SANITIZE="$ZIVO_SANITIZE")
[[ -n ${ZIVO_WERROR+set} ]] && options+=(-DZIVO_WERROR="$ZIVO_WERROR")
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
