#!/usr/bin/env bash
# A private MariaDB server in a folder of its own, never the system service.
#   mariadb-private.sh start DIR [durable]
#                                  makes DIR/data on first use, starts the server on the
#                                  socket DIR/mysqld.sock (no TCP), waits until it answers;
#                                  "durable" flushes every commit to disk (the application's
#                                  own data), otherwise about once a second (tests, benchmarks)
#   mariadb-private.sh stop DIR    stops the server started there, by its process id
# The server's root user has no password and is reached through the socket only.
set -euo pipefail

action=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
flush_at_commit=2
[[ ${3:-} == durable ]] && flush_at_commit=1
data="$dir/data"
socket="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"

server_bin() {
  for candidate in mariadbd mysqld /usr/sbin/mariadbd /usr/sbin/mysqld; do
    if command -v "$candidate" >/dev/null 2>&1; then command -v "$candidate"; return; fi
  done
  echo "No MariaDB server binary found" >&2
  exit 1
}

# The process id of the server started here, when it still runs. A process id left in the
# file by a power cut may since have gone to another program: only a server of this folder counts.
running_pid() {
  local pid
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "--socket=$socket" || return 1
  echo "$pid"
}

answers() { mariadb --no-defaults --socket="$socket" -uroot -e '' >/dev/null 2>&1; }

start() {
  mkdir -p "$dir"
  running_pid >/dev/null && return 0
  local user_args=()
  [[ $(id -u) -eq 0 ]] && user_args=(--user=root)
  # The whole article list sorts 50,000 rows of wide text columns: sorting the rows
  # themselves in memory spares the server a second read of every row.
  # A starting server deletes every "#sql*" temporary table file in its tmpdir, also those
  # of other servers: each server, the installing one too, gets a tmpdir of its own.
  mkdir -p "$dir/tmp"
  if [[ ! -d "$data/mysql" ]]; then
    mariadb-install-db --no-defaults --datadir="$data" --tmpdir="$dir/tmp" "${user_args[@]}" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 || {
      echo "mariadb-install-db failed; see $dir/install.log" >&2
      tail -n 20 "$dir/install.log" >&2
      exit 1
    }
  fi
  "$(server_bin)" --no-defaults --datadir="$data" --socket="$socket" --pid-file="$pidfile" --tmpdir="$dir/tmp" \
    --skip-networking --log-error="$dir/mysqld.err" "${user_args[@]}" \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit="$flush_at_commit" \
    --sort-buffer-size=64M --max-length-for-sort-data=4096 \
    --character-set-server=latin1 --collation-server=latin1_swedish_ci >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    answers && return 0
    sleep 0.2
  done
  echo "MariaDB did not start; see $dir/mysqld.err" >&2
  tail -n 20 "$dir/mysqld.err" >&2 || true
  exit 1
}

stop() {
  local pid
  if pid=$(running_pid); then
    kill "$pid"
    for _ in $(seq 1 150); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
  fi
  rm -f "$pidfile"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
