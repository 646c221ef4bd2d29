#!/usr/bin/env bash
# Formats the C and C++ lines changed on the current branch with .clang-format (`make format`), or,
# with --check, fails when one of them is not formatted (`make test`). Only changed lines: the rest
# of the tree keeps its layout, so that branches worked on side by side do not collide on it.
#
# Changed means: since the merge-base with `main` (or `origin/main`), the uncommitted changes and
# new files not yet added included. A clone without either branch looks only at its uncommitted
# changes. HW_FORMAT_BASE=<commit> sets the starting point by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fix
case "${1:-}" in
  --check) mode=check ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

if ! git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "format: not a git checkout with a commit: nothing to look at"
  exit 0
fi

# The clang-format of Debian 12 (14): another version lays some lines out differently.
formatter=
for f in clang-format-14 clang-format; do
  if command -v "$f" >/dev/null; then formatter=$f; break; fi
done
differ=
for d in clang-format-diff-14 clang-format-diff /usr/share/clang/clang-format-14/clang-format-diff.py; do
  if command -v "$d" >/dev/null || [ -x "$d" ]; then differ=$d; break; fi
done
if [ -z "$formatter" ] || [ -z "$differ" ]; then
  echo "format: clang-format and clang-format-diff are missing: run make deps" >&2
  exit 1
fi

base=${HW_FORMAT_BASE:-}
if [ -z "$base" ]; then
  for ref in main origin/main; do
    git rev-parse --verify -q "$ref^{commit}" >/dev/null || continue
    if base=$(git merge-base HEAD "$ref" 2>/dev/null); then break; fi
    base=
  done
fi
if [ -z "$base" ]; then
  echo "format: no main branch in this clone: only the uncommitted changes are looked at"
  base=HEAD
fi

sources=('*.cpp' '*.h' '*.c')
changes() {
  # A moved file (git mv) counts only for the lines changed in it, not as new.
  git diff -U0 --no-color --no-ext-diff -M -l0 "$base" -- "${sources[@]}"
  # New files not yet added: every line of them is a changed line.
  git ls-files --others --exclude-standard -z -- "${sources[@]}" |
    while IFS= read -r -d '' f; do
      git diff -U0 --no-color --no-ext-diff --no-index /dev/null "$f" || true
    done
}

# Lines only taken away leave nothing of the branch's own to lay out (clang-format-diff would lay
# out the line beside them, which may be an old one).
added() { grep -v -E '^@@ -[0-9]+(,[0-9]+)? \+[0-9]+,0 @@' || true; }

run_differ=("$differ" -p1 -regex '.*\.(cpp|h|c)' -binary "$formatter")
if [ "$mode" = fix ]; then
  changes | added | "${run_differ[@]}" -i
  exit 0
fi

report=$(changes | added | "${run_differ[@]}")
if [ -n "$report" ]; then
  printf '%s\n' "$report"
  echo "format: the changed lines above are not formatted: run \`make format\` (then look at the result)" >&2
  exit 1
fi
echo "format: the changed lines are formatted"
