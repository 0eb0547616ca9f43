#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private MariaDB server,
# runs every test and stops the server again (also when a test fails).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"

scripts/check-layers.sh
scripts/build.sh
scripts/check-package.sh

dbdir="$build/test-mariadb"
trap '"$root/scripts/mariadb-private.sh" stop "$dbdir"' EXIT
"$root/scripts/mariadb-private.sh" start "$dbdir"

export ZIVO_TEST_MYSQL_SOCKET="$dbdir/mysqld.sock"
export ZIVO_TEST_SERVER_DIR="$dbdir"
export ZIVO_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
