#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts ZIVOSales from run-data/
# against a private MariaDB server there (made with its settings file and tables on the
# first run), as the installed package's launcher does. The server stops when the
# application ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
instance=$PWD/run-data

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are empty). Run it under a virtual one:" >&2
  echo "  xvfb-run -a ./run" >&2
  exit 1
fi

scripts/build.sh ZIVOSales zivo-local-database

exec scripts/app-instance.sh run "$instance" "$build/src/ZIVOSales" "$build/tools/local-database/zivo-local-database"
