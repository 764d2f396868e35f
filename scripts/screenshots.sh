#!/bin/bash
# Redraws the documentation pictures in docs/, off screen: the main window, the VAT-rate window
# browsing and editing, the article window's five pages, the party register's list and card, the
# stock posting and the under-stock list, the document window's three pages and an invoice's
# preview, the bulk operations, the order posting, the duplication, the till book and the yearly
# chart, a list's preview page and the report designer. Pass a build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${BUILD:-$root/build}}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target t4screenshot t4codetableshot t4articolishot t4partiesshot t4warehouseshot t4documentsshot t4operationsshot report_screenshots -j3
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
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4warehouseshot" \
    "$root/docs/carico-scarico.png" "$root/docs/sottoscorta.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4documentsshot" "$root/docs"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4operationsshot" "$root/docs"
T4_SOURCE_DIR="$root" "$build/tests-bin/report_screenshots" "$root/docs"
echo "pictures written to $root/docs"
