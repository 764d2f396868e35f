#!/bin/bash
# Redraws the documentation pictures in docs/, off screen: the main window, the VAT-rate window
# browsing and editing, the article window's five pages, the party register's list and card, a list's
# preview page, the report designer, the conversion window, the web browser and the about box. Pass a
# build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${BUILD:-$root/build}}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target t4screenshot t4codetableshot t4articolishot t4partiesshot report_screenshots -j3
cmake --build "$build" --target t4shellshot -j3
mkdir -p "$root/docs"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Data"
cp -r "$root/resources/REPORTS" "$root/resources/HELP" "$home/"
export QT_QPA_PLATFORM=offscreen
TAVENDO4_HOME="$home" "$build/tools-bin/t4screenshot" "$root/docs/main-window.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4codetableshot" \
    "$root/docs/aliquote-iva-browsing.png" "$root/docs/aliquote-iva-editing.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4articolishot" "$root/docs"
TAVENDO4_HOME="$home" "$build/tools-bin/t4partiesshot" \
    "$root/docs/anagrafiche-list.png" "$root/docs/anagrafiche-card.png"
T4_SOURCE_DIR="$root" "$build/tests-bin/report_screenshots" "$root/docs"
rm -f "$home/Data/"*
sqlite3 "$home/Data/dbTavendo4.db" < "$root/tests/fixtures/archive-v0.sql" >/dev/null
TAVENDO4_HOME="$home" QTWEBENGINE_DISABLE_SANDBOX=1 "$build/tools-bin/t4shellshot" "$root/docs"
echo "pictures written to $root/docs"
