#!/bin/bash
# Builds the screenshot program and draws the main window into docs/main-window.png, off screen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target t4screenshot -j3
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Data"
mkdir -p "$root/docs"
TAVENDO4_HOME="$home" QT_QPA_PLATFORM=offscreen "$build/tools-bin/t4screenshot" "$root/docs/main-window.png"
echo "docs/main-window.png written"
