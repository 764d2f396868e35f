#!/bin/bash
# Builds the code-table screenshot program and draws the VAT-rate window, browsing and editing, into
# docs/aliquote-iva-browsing.png and docs/aliquote-iva-editing.png, off screen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target t4codetableshot -j3
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Data" "$root/docs"
cp -r "$root/resources/REPORTS" "$root/resources/HELP" "$home/"
TAVENDO4_HOME="$home" QT_QPA_PLATFORM=offscreen "$build/tools-bin/t4codetableshot" \
    "$root/docs/aliquote-iva-browsing.png" "$root/docs/aliquote-iva-editing.png"
echo "docs/aliquote-iva-browsing.png and docs/aliquote-iva-editing.png written"
