#!/usr/bin/env bash
# Start-up time and peak memory of ZIVOSales, from launch until the main menu is painted with
# the database connected and no open orders, against a bare Qt Widgets window of the same
# size with four buttons; both under one virtual display (Xvfb). A preloaded library ends
# each program after its first paint, so the application itself carries no such switch.
# Two starts are measured: the very first, whose settings lack the web shop, so that the
# settings screen opens by itself right after the menu's paint; then a working day's, with
# the web-shop settings filled in.
#   scripts/bench-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
runs=${1:-15}

scripts/build.sh ZIVOSales zivo-local-database startup-bare-menu quit-after-first-paint

instance=$(mktemp -d /tmp/zivo-startup-XXXXXX)
trap '"$root/scripts/app-instance.sh" stop "$instance"; rm -rf "$instance"' EXIT
scripts/app-instance.sh prepare "$instance" "$build/src/ZIVOSales" "$build/tools/local-database/zivo-local-database"

measure() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup/measure.sh "$runs" \
    "$build/bench/startup/libquit-after-first-paint.so" "$instance" "$build/bench/startup/startup-bare-menu"
}

echo "== the first start (the settings screen opens after the menu)"
measure
echo "== a working day's start"
sed -i -e 's/^filuser=\r$/filuser=bus07\r/' -e 's/^filtoken=\r$/filtoken=bench-token\r/' \
  -e 's/^Domein=\r$/Domein=shop.example\r/' "$instance/ZIVOSales.ini"
measure
