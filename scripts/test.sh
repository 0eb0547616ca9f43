#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private MariaDB server,
# runs every test and stops the server again (also when a test fails).
# In CI (CI=true) warnings are errors (ZIVO_WERROR=ON asks for that outside CI too, and
# builds what CI builds), and when every test passed the whole suite runs once more, built
# into build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
ci=false
[[ ${CI:-} == true ]] && ci=true
export ZIVO_WERROR=${ZIVO_WERROR:-$($ci && echo ON || echo OFF)}

scripts/check-layers.sh
scripts/build.sh
scripts/check-package.sh

dbdir="$build/test-mariadb"
trap '"$root/scripts/mariadb-private.sh" stop "$dbdir"' EXIT
"$root/scripts/mariadb-private.sh" start "$dbdir"

export CUPS_SERVER; CUPS_SERVER=$("$root/scripts/cups-private.sh" start "$build/test-cups" $$)
export ZIVO_TEST_MYSQL_SOCKET="$dbdir/mysqld.sock"
export ZIVO_TEST_SERVER_DIR="$dbdir"
export ZIVO_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
$ci || exit 0

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
started=$SECONDS
ZIVO_BUILD_DIR=build-asan ZIVO_SANITIZE=address,undefined scripts/build.sh
echo "Sanitizer build: $((SECONDS - started)) s"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" "$@"
