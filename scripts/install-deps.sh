#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need. Idempotent.
set -euo pipefail

# The clang-format release whose layout the sources follow (Debian 12's); scripts/check-format.sh reads it.
CLANG_FORMAT_MAJOR=14

PACKAGES=(
  # build
  cmake ninja-build g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev qt6-serialport-dev qt6-svg-dev
  qtkeychain-qt6-dev libzip-dev libsane-dev libgl-dev libqt6opengl6-dev libxkbcommon-dev libvulkan-dev
  qt6-webengine-dev
  libsqlite3-dev
  # run
  qt6-qpa-plugins libqt6svg6 libsane1 sane-utils fonts-dejavu-core qt6-translations-l10n xdg-utils
  # test peers
  python3 python3-aiosmtpd sharutils poppler-utils sqlite3 unzip zip xvfb xauth x11-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
