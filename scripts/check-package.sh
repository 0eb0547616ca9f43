#!/usr/bin/env bash
# Builds the Debian package into build/package/ and checks it: its name and metadata, the
# runtime packages it depends on, the files it holds, and that its launcher runs the program
# from a folder of the user's own, which the program takes as its own folder.
#   scripts/check-package.sh        (the test command runs it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"
out="$build/package"

scripts/build.sh ZIVOSales >/dev/null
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
  qt6-virtualkeyboard-plugin qml6-module-qtquick qml6-module-qtqml-workerscript libmariadb3 libcurl4 ca-certificates; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done

# The contents: the launcher and the program executable, the desktop entry and the icon,
# and nothing outside /usr.
contents=$(dpkg-deb --contents "$deb" | awk '{print $1, $NF}')
for entry in "-rwxr-xr-x ./usr/bin/zivosales" "-rwxr-xr-x ./usr/libexec/zivosales/ZIVOSales" \
  "-rw-r--r-- ./usr/share/applications/zivosales.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/zivosales.svg"; do
  grep -qxF -- "$entry" <<<"$contents" || fail "contents lack $entry"
done
outside=$(awk '{print $2}' <<<"$contents" | grep -v '^\./usr/' | grep -vx '\./' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"

scratch=$(mktemp -d)
program_pid=
cleanup() {
  if [[ -n $program_pid ]]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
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

# The launcher, as a user with a fresh home folder and an out-of-date copy from an earlier
# version: the copy is renewed, and the program makes today's day folder beneath that copy,
# never beside the installed program.
home="$scratch/home"
own="$home/.local/share/zivosales"
mkdir -p "$own"
echo "an earlier version" >"$own/ZIVOSales"
env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$tree/bin/zivosales" \
  >"$scratch/program.log" 2>&1 &
program_pid=$!
day="$own/bestel/$(date +%Y%m%d)"
for _ in $(seq 100); do
  [[ -d $day ]] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
[[ -d $day ]] || fail "the program made no day folder in $own: $(cat "$scratch/program.log")"
cmp -s "$own/ZIVOSales" "$tree/libexec/zivosales/ZIVOSales" || fail "the user's copy was not renewed"
expect "the user's folder mode" "$(stat -c %a "$own")" 700
[[ ! -e $tree/libexec/zivosales/bestel && ! -e $tree/bin/bestel ]] || fail "the program wrote beside the installed program"

if ((failures)); then
  echo "check-package: $failures failure(s) in $deb" >&2
  exit 1
fi
echo "check-package: $deb is as promised"
