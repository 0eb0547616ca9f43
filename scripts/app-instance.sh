#!/usr/bin/env bash
# An application folder with a private MariaDB server of its own:
#   app-instance.sh prepare DIR BUILD   first use: starts the server in DIR/mariadb, makes an
#                                       application user with a generated password, writes
#                                       DIR/ZIVOSales.ini pointing at it and creates the six
#                                       tables; later uses only start the server
#   app-instance.sh stop DIR            stops that server
# The folder is readable by its owner only: it holds the server's socket and the settings.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
action=${1:?prepare or stop}
dir=$(realpath -m "${2:?folder}")
server="$dir/mariadb"
socket="$server/mysqld.sock"
settings="$dir/ZIVOSales.ini"
database=zivosales
user=zivosales

# The settings file keeps the connection values in base64 without "=" fill.
encode() { printf '%s' "$1" | base64 -w0 | tr -d '='; }

write_settings() {
  local password=$1
  (
    umask 077
    printf '%s\r\n' "[Main]" "ChainID=AAA" "filiaalnummer=0" "persnr=0" "filuser=" "filtoken=" "Domein=" \
      "[LocalSQL]" "SQLDB_DBnaam=$(encode "$database")" "SQLDB_Host=$(encode "$socket")" \
      "SQLDB_User=$(encode "$user")" "SQLDB_Password=$(encode "$password")" >"$settings.new"
  )
  mv "$settings.new" "$settings"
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

prepare() {
  local build=${1:?build folder}
  mkdir -p "$dir"
  chmod 700 "$dir"
  if ((${#socket} > 107)); then
    echo "The folder $dir is too deep for a server socket; use a shorter path." >&2
    exit 1
  fi
  # An order is recorded the moment it is made: every commit reaches the disk.
  "$scripts/mariadb-private.sh" start "$server" durable
  install -C -m 755 "$build/src/ZIVOSales" "$dir/ZIVOSales"
  [[ -f "$settings" ]] && return 0

  local password
  password=$(head -c 24 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9')
  make_user "$password"
  write_settings "$password"
  "$build/tools/local-database/zivo-local-database" "$dir/ZIVOSales"
}

case "$action" in
  prepare) prepare "${3:-}" ;;
  stop) "$scripts/mariadb-private.sh" stop "$server" ;;
  *) echo "usage: $0 prepare DIR BUILD | stop DIR" >&2; exit 2 ;;
esac
