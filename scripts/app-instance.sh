#!/usr/bin/env bash
# An application folder with a private MariaDB server of its own: the one recipe of the run
# command, the demo and the installed package's launcher.
#   app-instance.sh run DIR PROGRAM TOOL [ARG...]
#                        prepares DIR, runs the program from there and, when it has ended in
#                        whatever way (a crash too), stops the server, unless another run from
#                        DIR still uses it; ends with the program's exit status
#   app-instance.sh prepare DIR PROGRAM TOOL
#                        copies PROGRAM to DIR/ZIVOSales, and the scan sounds' plugin beside it,
#                        when they differ (each under a temporary
#                        name, then renamed into place; a temporary copy that an ended run
#                        left is removed). First use (no DIR/ZIVOSales.ini): starts the server
#                        in DIR/mariadb, makes an application user with a generated password,
#                        creates the six tables with TOOL (zivo-local-database) and only then
#                        puts DIR/ZIVOSales.ini in place, pointing at that server. A first use
#                        not finished (a settings file without a database server, or one that
#                        points at this server while its server, account or database is
#                        missing) is finished: what is missing is made, every other setting
#                        kept. Later uses start the server only when the settings file points
#                        at it; a settings file that points elsewhere is never changed.
#   app-instance.sh stop DIR
#                        stops that server
# The folder is readable by its owner only: it holds the server's socket and the settings.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
action=${1:?run, prepare or stop}
dir=$(realpath -m "${2:?folder}")
server="$dir/mariadb"
socket="$server/mysqld.sock"
settings="$dir/ZIVOSales.ini"
database=zivosales
user=zivosales
# Runs from DIR hold a shared lock on the first file for as long as their program lives;
# preparing and stopping the server take the second one alone.
users_lock="$dir/mariadb.users.lock"
start_lock="$dir/mariadb.start.lock"

# The settings file keeps the connection values in base64 without "=" fill.
encode() { printf '%s' "$1" | base64 -w0 | tr -d '='; }

# Writes the settings file that the first start names (readable by the owner only).
write_settings() {
  local file=$1 password=$2
  (
    umask 077
    printf '%s\r\n' "[Main]" "ChainID=AAA" "filiaalnummer=0" "persnr=0" "filuser=" "filtoken=" "Domein=" \
      "[LocalSQL]" "SQLDB_DBnaam=$(encode "$database")" "SQLDB_Host=$(encode "$socket")" \
      "SQLDB_User=$(encode "$user")" "SQLDB_Password=$(encode "$password")" >"$file"
  )
}

make_user() {
  local password=$1
  # Through standard input, so that the password never shows in a process list.
  mariadb --no-defaults --socket="$socket" -uroot <<SQL
CREATE USER IF NOT EXISTS '$user'@'localhost' IDENTIFIED BY '$password';
ALTER USER '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`$database\`.* TO '$user'@'localhost';
SQL
}

# A program that is being copied is never run, nor a half-copied one: each file is copied
# under a name of its own and renamed into place.
#   copy_beside SOURCE NAME: DIR/NAME becomes a copy of SOURCE, unless it is one already
copy_beside() {
  local source=$1 name=$2 copy
  cmp -s "$source" "$dir/$name" && return 0
  copy=$(mktemp "$dir/.ZIVOSales.XXXXXX")
  if ! { cp "$source" "$copy" && chmod 755 "$copy" && mv -f "$copy" "$dir/$name"; }; then
    rm -f "$copy"
    return 1
  fi
}

# The program and the scan sounds' plugin beside it, which it loads from its own folder; the
# plugin goes first, so that a new program never starts beside an old plugin.
copy_program() {
  local program=$1
  local plugin
  plugin="$(dirname "$program")/zivo-scan-sounds.so"
  if [[ -f $plugin ]]; then
    copy_beside "$plugin" zivo-scan-sounds.so
  fi
  copy_beside "$program" ZIVOSales
}

start_server() {
  # The limit of a socket address is in bytes, whatever the characters of the path.
  if (($(printf '%s' "$socket" | LC_ALL=C wc -c) > 107)); then
    echo "The folder $dir is too deep for a server socket; use a shorter path." >&2
    exit 1
  fi
  # An order is recorded the moment it is made: every commit reaches the disk.
  "$scripts/mariadb-private.sh" start "$server" durable
}

make_folder() {
  mkdir -p "$dir"
  chmod 700 "$dir"
}

prepare() {
  local program=${1:?program} tool=${2:?zivo-local-database}
  make_folder
  # Only runs that hold the start lock copy, so a temporary copy now is one an ended run left.
  rm -f "$dir"/.ZIVOSales.*
  copy_program "$program"
  local host=
  if [[ -f $settings ]]; then
    # The settings file's own reader says where it points; elsewhere is left alone.
    host=$("$tool" --host "$dir/ZIVOSales")
    [[ -z $host || $host == "$socket" ]] || return 0
  fi
  start_server
  # The account of the settings reaches its database: the first start was done.
  [[ -n $host ]] && "$tool" --check "$dir/ZIVOSales" 2>/dev/null && return 0

  local password
  password=$(head -c 24 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9')
  make_user "$password"
  # The tool reads "<executable>.ini"; the settings file takes its place once the tables exist,
  # so that a first start cut short is made again in full by the next one. An unfinished
  # first start's settings keep every value but the connection to this server.
  if [[ -f $settings ]]; then
    (umask 077 && cp "$settings" "$dir/first-start.ini")
    "$tool" --point-at "$socket" "$database" "$user" "$dir/first-start" <<<"$password"
  else
    write_settings "$dir/first-start.ini" "$password"
  fi
  "$tool" "$dir/first-start"
  mv -f "$dir/first-start.ini" "$settings"
}

stop() { "$scripts/mariadb-private.sh" stop "$server"; }

run() {
  local program=${1:?program} tool=${2:?zivo-local-database}
  shift 2
  make_folder
  local users starting
  exec {users}>>"$users_lock" {starting}>>"$start_lock"
  flock -s "$users"
  flock -x "$starting"
  # Neither lock may pass to the server, which would then hold it for its whole life.
  if ! "$scripts/app-instance.sh" prepare "$dir" "$program" "$tool" {users}>&- {starting}>&-; then
    # The program still starts and tells the person that it cannot reach its database.
    echo "The private MariaDB server in $server could not be prepared (see above and $server/mysqld.err)." >&2
  fi
  flock -u "$starting"

  # This script holds the shared lock while the program lives; the program gets neither
  # lock, or what it starts (a browser opened from it) would hold the server after it ended.
  local pid status=0
  (cd "$dir" && exec {starting}>&- {users}>&- && exec ./ZIVOSales "$@") &
  pid=$!
  trap 'kill -TERM "$pid" 2>/dev/null || true' TERM HUP INT
  # A signal to this script ends the wait early: wait again until the program is gone.
  while :; do
    if wait "$pid"; then status=0; else status=$?; fi
    kill -0 "$pid" 2>/dev/null || break
  done
  trap - TERM HUP INT

  exec {users}>&-
  flock -x "$starting"
  local probe
  exec {probe}>>"$users_lock"
  if flock -n -x "$probe"; then
    "$scripts/mariadb-private.sh" stop "$server" {probe}>&- {starting}>&-
  fi
  exec {probe}>&- {starting}>&-
  return "$status"
}

case "$action" in
  run) run "${@:3}" ;;
  prepare) prepare "${3:-}" "${4:-}" ;;
  stop) stop ;;
  *) echo "usage: $0 run DIR PROGRAM TOOL [ARG...] | prepare DIR PROGRAM TOOL | stop DIR" >&2; exit 2 ;;
esac
