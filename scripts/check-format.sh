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
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted (run make format):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} sources formatted as make format leaves them."
