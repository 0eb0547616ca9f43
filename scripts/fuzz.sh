#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each for the given seconds. The
# corpus grows in build-fuzz/corpus/<target>, seeded from fuzz/corpus/<target>; a finding
# is saved in fuzz/crashes/<target>/, which the test command replays from then on.
#   scripts/fuzz.sh [seconds per target] [target ...]     e.g. scripts/fuzz.sh 600 ini_file
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

scripts/install-deps.sh fuzz
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DZIVO_FUZZ=ON -DZIVO_SANITIZE=address,undefined >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [[ $name == replay_main ]] || targets+=("$name")
  done
fi
cmake --build build-fuzz -j "$(nproc)" $(printf -- '--target fuzz_%s ' "${targets[@]}")

status=0
mkdir -p build-fuzz/logs
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus" "fuzz/crashes/$target"
  options=(-max_total_time="$seconds" -artifact_prefix="fuzz/crashes/$target/" -print_final_stats=1)
  [[ -f fuzz/$target.dict ]] && options+=(-dict="fuzz/$target.dict")
  log=build-fuzz/logs/$target.log
  if ! "build-fuzz/fuzz/fuzz_$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
    echo "$target: FINDING, see $log and fuzz/crashes/$target/"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$target: ${runs:-?} executions in ${seconds} s, corpus $(find "$corpus" -type f | wc -l) inputs"
done
exit $status
