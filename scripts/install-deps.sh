#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need, when missing.
#   scripts/install-deps.sh [fuzz]    fuzz: also clang with libFuzzer, for scripts/fuzz.sh
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  mariadb-server mariadb-client libmariadb-dev
  libcurl4-openssl-dev libssl-dev ca-certificates openssl
  libcups2-dev cups-daemon cups-client
  qt6-base-dev libqt6printsupport6 libgl-dev qt6-base-private-dev qt6-multimedia-dev
  qt6-virtualkeyboard-plugin qml6-module-qtquick qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qt-labs-folderlistmodel
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcpp-httplib-dev
  python3-aiosmtpd
  xvfb xauth fonts-dejavu-core fonts-wine poppler-utils
  gpg
  dpkg-dev file desktop-file-utils
)
[[ ${1:-} == fuzz ]] && packages+=(clang libclang-rt-dev)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
