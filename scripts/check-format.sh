#!/usr/bin/env bash
# Fails when `make format` would change a C++ source of the repository, naming the files.
# The layout of formatted code differs between clang-format releases, so the check runs only on the
# major version scripts/install-deps.sh installs; with another one it says so and exits 77 (skipped).
# Usage: scripts/check-format.sh [SOURCE_DIR]
set -uo pipefail
src=${1:-$(dirname "$0")/..}
cd "$src" || exit 2
want=$(sed -n 's/^CLANG_FORMAT_MAJOR=\([0-9]*\).*/\1/p' scripts/install-deps.sh)
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: the format check did not run (scripts/install-deps.sh installs it)."
  exit 77
fi
have=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$have" != "$want" ]; then
  echo "clang-format $have is installed, the repository is formatted with $want: the format check did not run."
  exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# A few clang-format processes over the whole list, not one per file: on a busy machine the start of each
# process is what costs. Each unformatted file is named by its first complaint.
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
per=$(((${#existing[@]} + jobs - 1) / jobs))
[ "$per" -lt 1 ] && per=1
out=$(printf '%s\0' "${existing[@]}" | xargs -0 -r -P "$jobs" -n "$per" clang-format --dry-run -Werror 2>&1)
rc=$?
mapfile -t bad < <(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): code should be clang-formatted.*/\1/p' | sort -u)
if [ $rc -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
  echo "clang-format failed:"
  printf '%s\n' "$out"
  exit 2
fi
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted (run make format):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#existing[@]} sources formatted as make format leaves them."
