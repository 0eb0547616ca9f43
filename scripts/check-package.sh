#!/usr/bin/env bash
# Builds the Debian package into build/package/ and checks it: its name and metadata, the
# runtime packages it depends on, the files it holds and their modes, and, with the unpacked
# launcher and scratch home folders, the first start (a private MariaDB server with the
# application account, the settings file and the tables, the main menu without a message box),
# a later start (two at once, renewing an out-of-date copy of the program), a crash of the
# program (no server left behind), a settings file that points elsewhere (left as it is), an
# unfinished first start finished by the next, and a program whose child outlives it (no
# server left behind).
#   scripts/check-package.sh        (the test command runs it; as root too, with any umask)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
out="$build/package"

# The preloaded library reports the program's first window and ends the program after it.
scripts/build.sh ZIVOSales zivo-local-database quit-after-first-paint >/dev/null
first_window_lib="$build/bench/startup/libquit-after-first-paint.so"
rm -rf "$out"
if ! log=$(cd "$build" && cpack -G DEB -B "$out" 2>&1); then
  echo "$log" >&2
  exit 1
fi

version=$(sed -n 's/^project(ZIVOSales VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb="$out/zivosales_${version}_${arch}.deb"

failures=0
fail() { echo "check-package: $*" >&2; failures=$((failures + 1)); }
expect() { [[ $2 == "$3" ]] || fail "$1 is '$2', expected '$3'"; }

[[ -f $deb ]] || { fail "no $deb"; exit 1; }

# The metadata: name, version, architecture and the runtime packages.
expect Package "$(dpkg-deb --field "$deb" Package)" zivosales
expect Version "$(dpkg-deb --field "$deb" Version)" "$version"
expect Architecture "$(dpkg-deb --field "$deb" Architecture)" "$arch"
depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libqt6printsupport6 \
  qt6-virtualkeyboard-plugin qml6-module-qtquick qml6-module-qtqml-workerscript libmariadb3 libcurl4 ca-certificates \
  mariadb-server-core mariadb-client-core mariadb-client gpg; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done

# The contents: the launcher, the program executable with the private server's scripts, the
# database tool and the scan sounds' plugin, the desktop entry and the icon, nothing outside /usr, every folder 755 and
# nothing writable by group or others; no maintainer script (the package starts no service).
contents=$(dpkg-deb --contents "$deb" | awk '{print $1, $NF}')
for entry in "-rwxr-xr-x ./usr/bin/zivosales" "-rwxr-xr-x ./usr/libexec/zivosales/ZIVOSales" \
  "-rwxr-xr-x ./usr/libexec/zivosales/app-instance.sh" "-rwxr-xr-x ./usr/libexec/zivosales/mariadb-private.sh" \
  "-rwxr-xr-x ./usr/libexec/zivosales/zivo-local-database" \
  "-rw-r--r-- ./usr/libexec/zivosales/zivo-scan-sounds.so" \
  "-rw-r--r-- ./usr/share/applications/zivosales.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/zivosales.svg"; do
  grep -qxF -- "$entry" <<<"$contents" || fail "contents lack $entry"
done
outside=$(awk '{print $2}' <<<"$contents" | grep -v '^\./usr/' | grep -vx '\./' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"
folders=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' <<<"$contents")
[[ -z $folders ]] || fail "folders not 755: $folders"
writable=$(awk '$1 !~ /^l/ && $1 ~ /^.....w|^........w/' <<<"$contents")
[[ -z $writable ]] || fail "entries writable by group or others: $writable"
scripts_in=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm|config' || true)
[[ -z $scripts_in ]] || fail "maintainer scripts: $scripts_in"

scratch=$(mktemp -d)
# The launchers started and not yet waited for.
declare -A running=()
cleanup() {
  for pid in "${!running[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
ulimit -c 0
dpkg -x "$deb" "$scratch/root"
tree="$scratch/root/usr"

[[ $(head -c 4 "$tree/libexec/zivosales/ZIVOSales" | od -An -c | tr -d ' ') == '177ELF' ]] ||
  fail "the program is no ELF executable"
desktop="$tree/share/applications/zivosales.desktop"
for line in "Type=Application" "Exec=zivosales" "Icon=zivosales" "Terminal=false"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
fi
grep -q '<svg ' "$tree/share/icons/hicolor/scalable/apps/zivosales.svg" || fail "the icon is no SVG image"

# The launcher as a user with the home folder $1, on the offscreen platform, in the background
# (its process id in "launched"). With a report file as $2 the program appends its
# first window to it and ends after painting it.
launch() {
  local environment=(HOME="$1" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen)
  [[ -n ${2:-} ]] && environment+=(LD_PRELOAD="$first_window_lib" ZIVO_FIRST_WINDOW_REPORT="$2")
  env -i "${environment[@]}" "$tree/bin/zivosales" >>"$scratch/program.log" 2>&1 &
  launched=$!
  running[$launched]=1
}
# Waits (at most three minutes, then ends it) for the launcher $1 to end; its exit status in
# "ended".
finish() {
  local pid=$1
  for _ in $(seq 900); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the launcher $pid did not end within three minutes"
    kill -TERM "$pid"
  fi
  ended=0
  wait "$pid" 2>/dev/null || ended=$?
  unset "running[$pid]"
}
own_folder() { echo "$1/.local/share/zivosales"; }
servers_of() { pgrep -f -- "--datadir=$(own_folder "$1")/mariadb/data" || true; }
encoded() { printf '%s' "$1" | base64 -w0 | tr -d '='; }
# The first windows reported into the file $1, without their times.
first_windows() { cut -d' ' -f2- "$1" 2>/dev/null || true; }
main_menu="FormZIVOSales"

# The first start from nothing: the server with its data and socket in the user's folder, the
# application account, the settings file (owner only) and the six tables; the main menu
# without a message box; afterwards no server is left.
home="$scratch/home"
own=$(own_folder "$home")
mkdir -p "$home"
launch "$home" "$scratch/first.report"
finish "$launched"
expect "the first start's exit status" "$ended" 0
expect "the first start's first window" "$(first_windows "$scratch/first.report")" "$main_menu"
cmp -s "$own/zivo-scan-sounds.so" "$tree/libexec/zivosales/zivo-scan-sounds.so" ||
  fail "the scan sounds' plugin was not copied beside the user's program"
[[ -d "$own/bestel/$(date +%Y%m%d)" ]] || fail "the program made no day folder in $own: $(cat "$scratch/program.log")"
expect "the user's folder mode" "$(stat -c %a "$own")" 700
expect "the settings file's mode" "$(stat -c %a "$own/ZIVOSales.ini" 2>/dev/null)" 600
expect "the server the settings name" "$("$tree/libexec/zivosales/zivo-local-database" --host "$own/ZIVOSales")" \
  "$own/mariadb/mysqld.sock"
grep -qx "SQLDB_User=$(encoded zivosales)"$'\r' "$own/ZIVOSales.ini" || fail "the settings name no application account"
grep -qx "SQLDB_Password=..*"$'\r' "$own/ZIVOSales.ini" || fail "the settings hold no password"
for table in assortiment voorraad klantlijst bestelling bestelregels bestelserienrs; do
  [[ -f "$own/mariadb/data/zivosales/$table.frm" ]] || fail "the first start made no table $table"
done
[[ -z $(servers_of "$home") && ! -e "$own/mariadb/mysqld.pid" ]] || fail "a server was left after the first start"
[[ ! -e $tree/libexec/zivosales/bestel && ! -e $tree/bin/bestel ]] || fail "the program wrote beside the installed program"

# A later start, two at once, with an out-of-date copy of the program from an earlier version:
# the copy is renewed (never run half-copied), the server and the settings are reused, one of
# the two reaches the main menu and the other says the program already runs (or, when they
# did not overlap, reaches it too); afterwards no server is left.
cp "$own/ZIVOSales.ini" "$scratch/settings.first"
echo "an earlier version" >"$own/ZIVOSales"
launch "$home" "$scratch/second.report"
other=$launched
launch "$home" "$scratch/second.report"
finish "$other"
finish "$launched"
cmp -s "$own/ZIVOSales" "$tree/libexec/zivosales/ZIVOSales" || fail "the user's copy was not renewed"
[[ -z $(find "$own" -maxdepth 1 -name '.ZIVOSales.*') ]] || fail "a temporary copy was left"
cmp -s "$own/ZIVOSales.ini" "$scratch/settings.first" || fail "a later start changed the settings file"
reports=$(first_windows "$scratch/second.report")
expect "the first windows of two starts at once" "$(wc -l <<<"$reports")" 2
grep -qx "$main_menu" <<<"$reports" || fail "neither of two starts at once reached the main menu: $reports"
others=$(grep -vx "$main_menu" <<<"$reports" | grep -v '^MessageBox: ZIVOSales draait al vanuit ' || true)
[[ -z $others ]] || fail "a start at the same time showed: $others"
[[ -z $(servers_of "$home") ]] || fail "a server was left after two starts at once"

# A crash of the program: the launcher still stops the server.
rm -f "$own/bestel/$(date +%Y%m%d)/LogVandaag.txt"
launch "$home"
launcher=$launched
program=
for _ in $(seq 600); do
  program=$(pgrep -P "$launcher" -x ZIVOSales || true)
  [[ -n $program && -f "$own/bestel/$(date +%Y%m%d)/LogVandaag.txt" ]] && break
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.2
done
if [[ -n $program ]]; then
  kill -KILL "$program"
  finish "$launcher"
  expect "the launcher's exit status after a crash" "$ended" 137
  [[ -z $(servers_of "$home") ]] || fail "a server was left after a crash of the program"
else
  fail "the program did not start for the crash: $(cat "$scratch/program.log")"
fi

# A settings file that points at another server: no server is made or started, and the file
# stays byte for byte.
elsewhere="$scratch/elsewhere"
mkdir -p "$(own_folder "$elsewhere")"
printf '%s\r\n' "[Main]" "persnr=7" "Domein=shop.example" "[LocalSQL]" "SQLDB_DBnaam=$(encoded zivo)" \
  "SQLDB_Host=$(encoded /run/company/mysqld.sock)" "SQLDB_User=$(encoded bus7)" >"$(own_folder "$elsewhere")/ZIVOSales.ini"
cp "$(own_folder "$elsewhere")/ZIVOSales.ini" "$scratch/settings.elsewhere"
launch "$elsewhere" "$scratch/elsewhere.report"
finish "$launched"
cmp -s "$(own_folder "$elsewhere")/ZIVOSales.ini" "$scratch/settings.elsewhere" ||
  fail "a settings file pointing elsewhere was changed"
[[ ! -e "$(own_folder "$elsewhere")/mariadb" ]] || fail "a server was made beside settings pointing elsewhere"
expect "the first window with settings pointing elsewhere" "$(first_windows "$scratch/elsewhere.report")" \
  "MessageBox: Connectie met de lokale MySQLdatabase kon niet worden gemaakt."

# An unfinished first start is finished by the next start, every other setting kept: a settings
# file saved on the settings screen after a failed start (no database server in it), then the
# server's folder removed by hand under the settings file that start wrote.
repair="$scratch/repair"
mkdir -p "$(own_folder "$repair")"
printf '%s\r\n' "[Main]" "persnr=5" "Domein=shop.example" "[LocalSQL]" "SQLDB_DBnaam=" "SQLDB_Host=" "SQLDB_User=" \
  "SQLDB_Password=" >"$(own_folder "$repair")/ZIVOSales.ini"
for unfinished in "a settings file saved after a failed start" "the server's folder removed"; do
  rm -f "$scratch/repair.report"
  launch "$repair" "$scratch/repair.report"
  finish "$launched"
  expect "the first window after $unfinished" "$(first_windows "$scratch/repair.report")" "$main_menu"
  expect "the server named after $unfinished" \
    "$("$tree/libexec/zivosales/zivo-local-database" --host "$(own_folder "$repair")/ZIVOSales")" \
    "$(own_folder "$repair")/mariadb/mysqld.sock"
  for kept in "persnr=5" "Domein=shop.example"; do
    grep -qx "$kept"$'\r' "$(own_folder "$repair")/ZIVOSales.ini" || fail "$unfinished lost the setting $kept"
  done
  [[ -f "$(own_folder "$repair")/mariadb/data/zivosales/bestelling.frm" ]] || fail "no tables after $unfinished"
  [[ -z $(servers_of "$repair") ]] || fail "a server was left after $unfinished"
  rm -rf "$(own_folder "$repair")/mariadb"
done

# A first start cut short after the account was made and before the tables were: the next
# start makes the rest. (The tool that fails stands in for the cut.)
cut="$scratch/cut"
tool="$tree/libexec/zivosales/zivo-local-database"
printf '%s\n' '#!/bin/sh' '[ "$#" = 1 ] && exit 1' "exec '$tool' \"\$@\"" >"$scratch/cut-tool"
chmod 755 "$scratch/cut-tool"
if "$tree/libexec/zivosales/app-instance.sh" prepare "$cut" "$tree/libexec/zivosales/ZIVOSales" "$scratch/cut-tool" \
  >>"$scratch/program.log" 2>&1; then
  fail "the first start that was cut short went through"
fi
[[ ! -e $cut/ZIVOSales.ini ]] || fail "a first start cut short left a settings file"
"$tree/libexec/zivosales/app-instance.sh" prepare "$cut" "$tree/libexec/zivosales/ZIVOSales" "$tool" \
  >>"$scratch/program.log" 2>&1 || fail "the start after a first start cut short failed"
"$tool" --check "$cut/ZIVOSales" || fail "the start after a first start cut short left no working database"
"$tree/libexec/zivosales/app-instance.sh" stop "$cut"

# A program that leaves a long-lived child behind, as a browser opened by "Check webshop"
# does: the child inherits every descriptor the program has, and still no server of that
# user outlives the program.
child="$scratch/child"
printf '%s\n' '#!/bin/sh' 'sleep 300 &' 'echo $! >child.pid' >"$scratch/leaves-a-child"
chmod 755 "$scratch/leaves-a-child"
"$tree/libexec/zivosales/app-instance.sh" run "$child" "$scratch/leaves-a-child" "$tool" >>"$scratch/program.log" 2>&1 ||
  fail "the program that leaves a child did not run: $(cat "$scratch/program.log")"
[[ -z $(pgrep -f -- "--datadir=$child/mariadb/data" || true) ]] || fail "a server outlived a program whose child lives on"
kill "$(cat "$child/child.pid")" 2>/dev/null || fail "the program's child did not start"

if ((failures)); then
  echo "check-package: $failures failure(s) in $deb" >&2
  exit 1
fi
echo "check-package: $deb is as promised"
