#!/bin/sh
# Takes the documentation pictures into docs/: a list's preview page and the report designer.
# Runs offscreen; pass a build folder (default: build).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" -j3 --target report_screenshots
mkdir -p "$root/docs"
T4_SOURCE_DIR=$root QT_QPA_PLATFORM=offscreen "$build/tests-bin/report_screenshots" "$root/docs"
echo "pictures written to $root/docs"
