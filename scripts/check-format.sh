#!/usr/bin/env bash
# Checks that the lines changed on this branch follow .clang-format: those
# changed since the merge base with main, or on main itself those of the
# last commit (TAMBLE_FORMAT_BASE names another base), including changes not
# yet committed. Untouched lines keep their hand formatting. Prints the
# diff that clang-format would apply to those lines and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "format: not a git checkout, nothing to check"
  exit 0
fi
base="${TAMBLE_FORMAT_BASE:-}"
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
    base=$(git merge-base HEAD main)
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "format: no earlier commit to compare with"
    exit 0
  fi
fi
# Renames count as renames (-M), so a moved file is checked only where it
# changed.
diff=$(git diff -U0 -M --no-color "$base" -- '*.h' '*.hpp' '*.cpp' '*.c' | clang-format-diff -p1 2>&1 || true)
if grep -q '^@@' <<<"$diff"; then
  echo "$diff"
  echo "format: changed lines differ from .clang-format; to fix them run:"
  echo "  git diff -U0 -M --no-color $base -- '*.h' '*.hpp' '*.cpp' '*.c' | clang-format-diff -p1 -i"
  exit 1
fi
echo "format: changed lines since $(git rev-parse --short "$base") follow .clang-format"
