#!/usr/bin/env bash
# A demo run without a real web shop: the application, prepared as the run command does
# (a private MariaDB server and the settings file in its folder), together with the web
# shop peer (tools/webshop-sim) serving sample articles, customers and van stock; the
# settings point at the peer. Everything lives under build/demo/ and is kept between
# runs (remove that folder to start afresh). The peer and the database server are
# stopped by their process ids when the application closes.
#
# The peer's certificate comes from the test CA (tests/fixtures/tls/ca.pem). The
# application has no way to trust another CA or to skip verification; instead it runs
# in a private mount namespace in which the system CA bundle is replaced by a copy with
# the test CA appended. Only that process (and what it starts) sees the copy; the
# machine's trust settings stay untouched. This needs unprivileged user namespaces,
# which Debian 12 allows by default.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
demo="$build/demo"
app="$demo/app"
user=demo
token=demo-token

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are empty). Run it under a virtual one:" >&2
  echo "  xvfb-run -a scripts/demo.sh" >&2
  exit 1
fi

scripts/build.sh ZIVOSales zivo-local-database webshop-sim

bundle=$(curl-config --ca 2>/dev/null || true)
bundle=${bundle:-/etc/ssl/certs/ca-certificates.crt}
if [[ ! -f "$bundle" ]]; then
  echo "demo: the system CA bundle $bundle is missing" >&2
  exit 1
fi
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "demo: this machine does not allow unprivileged user namespaces (unshare --user --mount)," >&2
  echo "      which the demo needs to trust its test CA for the application alone." >&2
  exit 1
fi
if [[ -f "$app/mariadb/mysqld.pid" ]] && kill -0 "$(cat "$app/mariadb/mysqld.pid")" 2>/dev/null; then
  echo "demo: the demo already runs from $app" >&2
  exit 1
fi

mkdir -p "$demo/webshop"
simpid=
cleanup() {
  if [[ -n "$simpid" ]]; then
    kill "$simpid" 2>/dev/null || true
    wait "$simpid" 2>/dev/null || true
  fi
  "$root/scripts/app-instance.sh" stop "$app"
}
trap cleanup EXIT

sim="$build/tools/webshop-sim/webshop-sim"
[[ -f "$demo/webshop/data/assortiment.csv" ]] || "$sim" --make-sample "$demo/webshop/data" >/dev/null
"$sim" --cert tests/fixtures/tls/server.pem --key tests/fixtures/tls/server-key.pem \
       --data "$demo/webshop/data" --received "$demo/webshop/received" \
       --user "$user" --token "$token" >"$demo/webshop/log.txt" 2>&1 &
simpid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's|^webshop-sim listening on https://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$demo/webshop/log.txt")
  [[ -n "$port" ]] && break
  kill -0 "$simpid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "demo: the web shop peer did not start; see $demo/webshop/log.txt" >&2
  exit 1
fi

scripts/app-instance.sh prepare "$app" "$build/src/ZIVOSales" "$build/tools/local-database/zivo-local-database"
# The web shop keys of the settings file (lines ended by CR LF); the port changes each run.
sed -i -e "s|^filuser=.*|filuser=$user\r|" -e "s|^filtoken=.*|filtoken=$token\r|" \
       -e "s|^Domein=.*|Domein=127.0.0.1:$port\r|" "$app/ZIVOSales.ini"

cat "$bundle" tests/fixtures/tls/ca.pem >"$demo/trusted-certificates.pem"
echo "demo: web shop on https://127.0.0.1:$port (user $user), application in $app"
# The error log "log.txt" goes to the working folder: keep it beside the application.
cd "$app"
unshare --user --map-root-user --mount \
  sh -c 'mount --bind "$1" "$2" && exec ./ZIVOSales' demo "$demo/trusted-certificates.pem" "$bundle"
