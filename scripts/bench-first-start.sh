#!/usr/bin/env bash
# Start-up with the private MariaDB server: the time from launch until the main menu is
# painted, and until everything has ended again (the server stopped), for
#   ./run       the run command's recipe (scripts/app-instance.sh run with the built program;
#               the build step itself left out) in a fresh folder, then again in that folder
#   package     the installed launcher (cmake --install --strip into a scratch /usr) for a
#               user with a fresh home folder, then again for that user
# each "first" from nothing (server, account, settings, tables made) and "later" (reused).
# The programs run on the offscreen platform; a preloaded library reports the first paint and
# ends the program after it. Prints the medians in milliseconds.
#   scripts/bench-first-start.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
runs=${1:-3}

scripts/build.sh ZIVOSales zivo-local-database quit-after-first-paint >/dev/null
scratch=$(mktemp -d /tmp/zivo-first-start-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/usr" --strip >/dev/null

# measure NAME HOME COMMAND...: appends "to-menu total" in milliseconds to $scratch/NAME.
measure() {
  local name=$1 home=$2 start end painted
  shift 2
  rm -f "$scratch/report"
  start=$(date +%s%N)
  env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
    LD_PRELOAD="$build/bench/startup/libquit-after-first-paint.so" ZIVO_FIRST_WINDOW_REPORT="$scratch/report" \
    "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  read -r painted window <"$scratch/report"
  [[ $window == FormZIVOSales ]] || { echo "bench-first-start: $name showed $window first" >&2; exit 1; }
  echo "$(((painted - start) / 1000000)) $(((end - start) / 1000000))" >>"$scratch/$name"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for i in $(seq 1 "$runs"); do
  folder="$scratch/run-$i"
  for kind in first later; do
    measure "run-$kind" "$scratch" "$root/scripts/app-instance.sh" run "$folder" "$build/src/ZIVOSales" \
      "$build/tools/local-database/zivo-local-database"
  done
  home="$scratch/home-$i"
  mkdir -p "$home"
  for kind in first later; do
    measure "package-$kind" "$home" "$scratch/usr/bin/zivosales"
  done
  rm -rf "$folder" "$home"
done

echo "runs each: $runs (medians in ms; launch until the main menu is painted / until all has ended)"
for name in run-first package-first run-later package-later; do
  printf '%-15s %6s / %6s\n' "$name" "$(cut -d' ' -f1 "$scratch/$name" | median)" \
    "$(cut -d' ' -f2 "$scratch/$name" | median)"
done
