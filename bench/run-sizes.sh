#!/usr/bin/env bash
# Runs the size benchmarks (archive access, article window) at two archive sizes and prints each figure
# at both sizes with their ratio. The archives are made once into the build folder and kept.
# Exits non-zero when a run missed a target it prints or failed, after showing every run.
# Usage: bench/run-sizes.sh BUILD_DIR [SMALL LARGE]
set -euo pipefail
build=${1:-build}
small=${2:-10000}
large=${3:-1000000}
out=$(mktemp -d)
failed=""
trap 'rm -rf "$out"' EXIT
for bench in bench_archiveaccess bench_articlewindow; do
  for n in "$small" "$large"; do
    echo "== $bench, $n articles" >&2
    QT_QPA_PLATFORM=offscreen "$build/bench-bin/$bench" --articles "$n" | tee "$out/$bench-$n.txt" >&2 ||
      failed="$failed $bench@$n"
  done
  echo
  echo "$bench"
  printf '  %-44s %14s %14s %9s  %s\n' "figure" "$small" "$large" "ratio" "target"
  # "@ figure = value unit (target)" lines of both runs, joined by figure.
  # A figure whose target is "within 2 x the small size, or < N ms" misses it when the large run takes
  # more than twice the small one's time and N ms or more.
  awk -v small="$out/$bench-$small.txt" '
    BEGIN {
      while ((getline line < small) > 0) if (line ~ /^@ /) { split(line, p, " = "); f = substr(p[1], 3); split(p[2], v, " "); s[f] = v[1] }
    }
    /^@ / {
      split($0, p, " = "); f = substr(p[1], 3); split(p[2], v, " ")
      note = p[2]; sub(/^[^ ]+ [^ ]+ */, "", note)
      r = (s[f] + 0 != 0) ? sprintf("%.1fx", v[1] / s[f]) : "-"
      floor = 5
      if (match(note, /or < [0-9.]+/)) floor = substr(note, RSTART + 5, RLENGTH - 5) + 0
      if (note ~ /within 2 x the small size/ && v[1] + 0 >= floor && v[1] + 0 > 2 * s[f]) { note = note " MISSED"; missed++ }
      printf "  %-44s %11s %-2s %11s %-2s %9s  %s\n", f, s[f], v[2], v[1], v[2], r, note
    }
    END { exit missed > 0 }' "$out/$bench-$large.txt" || failed="$failed $bench@$small/$large"
done
# Every run has been shown: now say which missed a target or failed.
if [ -n "$failed" ]; then
  echo "missed a target or failed:$failed" >&2
  exit 1
fi
