#!/bin/bash
# Redraws the documentation pictures in docs/, off screen: the main window, the VAT-rate window
# browsing and editing, the article window's five pages, the party register's list and card, the
# stock posting and the under-stock list, the document window's three pages and an invoice's preview,
# the bulk operations, the order posting, the duplication, the till book and the yearly chart, the
# diary browsing and editing with the reminder window, the e-mail window with the log of a send and
# the recipient picker, a list's preview page and the report designer, the users' card and list and
# the general preferences, the conversion window, the web browser and the about box, and the windows of
# Schemora and Ordalin. Pass a build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${BUILD:-$root/build}}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target t4screenshot t4codetableshot t4articolishot t4partiesshot t4warehouseshot \
    t4agendashot t4emailershot t4usersshot t4documentsshot t4operationsshot \
    report_screenshots -j3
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
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4partiesshot" \
    "$root/docs/anagrafiche-list.png" "$root/docs/anagrafiche-card.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4agendashot" \
    "$root/docs/agenda-browsing.png" "$root/docs/agenda-editing.png" "$root/docs/promemoria.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4emailershot" "$root/docs/emailer.png" "$root/docs/recipient-picker.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4warehouseshot" \
    "$root/docs/carico-scarico.png" "$root/docs/sottoscorta.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" XDG_CONFIG_HOME="$home/config" "$build/tools-bin/t4usersshot" \
    "$root/docs/utenti-card.png" "$root/docs/utenti-list.png" "$root/docs/preferenze-generali.png"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4documentsshot" "$root/docs"
rm -f "$home/Data/"*
TAVENDO4_HOME="$home" "$build/tools-bin/t4operationsshot" "$root/docs"
T4_SOURCE_DIR="$root" "$build/tests-bin/report_screenshots" "$root/docs"
rm -f "$home/Data/"*
sqlite3 "$home/Data/dbTavendo4.db" < "$root/tests/fixtures/archive-v0.sql" >/dev/null
TAVENDO4_HOME="$home" QTWEBENGINE_DISABLE_SANDBOX=1 "$build/tools-bin/t4shellshot" "$root/docs"
cmake --build "$build" --target t4schemorashot t4ordalinshot -j3
"$build/tools-bin/t4schemorashot" "$root/docs/schemora.png"
"$build/tools-bin/t4ordalinshot" "$root/docs/ordalin.png"
echo "pictures written to $root/docs"
