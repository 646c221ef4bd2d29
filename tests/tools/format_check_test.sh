#!/usr/bin/env bash
# scripts/format.sh in throwaway git repositories: which lines it looks at (a branch's own, the
# uncommitted ones, new files), that it leaves the rest of a file alone, and what a clone without a
# main branch does. Usage: format_check_test.sh <source tree>
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect <name> <0|1> <text the output must hold> -- <command...>
expect() {
  local name=$1 rc=$2 text=$3
  shift 4
  local out got
  out=$("$@" 2>&1)
  got=$?
  if [ "$got" != "$rc" ]; then fail "$name: exit $got, wanted $rc"$'\n'"$out"; return; fi
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then fail "$name: no \"$text\" in"$'\n'"$out"; fi
}

export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t
export GIT_CONFIG_NOSYSTEM=1 HOME=$work
git config --global init.defaultBranch main
git config --global advice.detachedHead false

# The origin: main holds a file with a line the style would change; it must stay as it is.
origin=$work/origin
mkdir -p "$origin/scripts"
cp "$src/.clang-format" "$origin/"
cp "$src/scripts/format.sh" "$origin/scripts/"
{
  printf 'int  old_layout( int a ){return a;}\n'
  for i in 1 2 3 4 5 6 7 8; do printf 'int kept%d(int a) { return a + %d; }\n' $i $i; done
} > "$origin/old.cpp"
git -C "$origin" init -q
git -C "$origin" add -A
git -C "$origin" commit -qm start
old_line=$(head -1 "$origin/old.cpp")

# A clean clone of main: nothing changed, nothing to say.
git clone -q "$origin" "$work/clean"
expect "clean clone" 0 "are formatted" -- bash "$work/clean/scripts/format.sh" --check

# A branch with a committed line, an uncommitted one and a new file, each laid out badly.
repo=$work/branch
git clone -q "$origin" "$repo"
git -C "$repo" checkout -qb feature
printf 'int  committed( int a ){return a;}\n' > "$repo/committed.cpp"
git -C "$repo" add committed.cpp
git -C "$repo" commit -qm committed
printf '\nint  edited( int a ){return a;}\n' >> "$repo/old.cpp"
printf 'int  brand_new( int a ){return a;}\n' > "$repo/brand_new.h"
expect "branch, unformatted" 1 "run \`make format\`" -- bash "$repo/scripts/format.sh" --check
for f in committed.cpp old.cpp brand_new.h; do
  grep -q "$f" <<<"$(bash "$repo/scripts/format.sh" --check 2>&1)" || fail "the check does not name $f"
done

expect "format" 0 "" -- bash "$repo/scripts/format.sh"
expect "branch, formatted" 0 "are formatted" -- bash "$repo/scripts/format.sh" --check
[ "$(head -1 "$repo/old.cpp")" = "$old_line" ] || fail "format changed a line the branch did not touch"
grep -qx 'int edited(int a) { return a; }' "$repo/old.cpp" || fail "format left the edited line as it was"
grep -qx 'int committed(int a) { return a; }' "$repo/committed.cpp" || fail "format left the committed line"
grep -qx 'int brand_new(int a) { return a; }' "$repo/brand_new.h" || fail "format left the new file"

# A file moved to another folder, with one line changed: only that line is the branch's.
mkdir -p "$repo/lib"
git -C "$repo" mv old.cpp lib/old.cpp
printf 'int  moved_edit( int a ){return a;}\n' >> "$repo/lib/old.cpp"
expect "moved, unformatted" 1 "lib/old.cpp" -- bash "$repo/scripts/format.sh" --check
expect "format after a move" 0 "" -- bash "$repo/scripts/format.sh"
[ "$(head -1 "$repo/lib/old.cpp")" = "$old_line" ] || fail "format laid out a moved file's old lines"
grep -qx 'int moved_edit(int a) { return a; }' "$repo/lib/old.cpp" || fail "format left the moved file's new line"
git -C "$repo" mv lib/old.cpp old.cpp

# A line taken away beside an old badly laid out one: nothing of the branch's to lay out.
cp "$repo/old.cpp" "$work/old.cpp.kept"
sed -i '2d' "$repo/old.cpp"
expect "a removal" 0 "are formatted" -- bash "$repo/scripts/format.sh" --check
cp "$work/old.cpp.kept" "$repo/old.cpp"

# Other files are not C++: left alone.
printf '{ "a":1 }\n' > "$repo/data.json"
expect "json untouched" 0 "are formatted" -- bash "$repo/scripts/format.sh" --check

# Main moved on after the branch started: its new lines are not the branch's.
printf 'int  on_main( int a ){return a;}\n' > "$origin/on_main.cpp"
git -C "$origin" add on_main.cpp
git -C "$origin" commit -qm "main moves"
git -C "$repo" commit -qam formatted
git -C "$repo" fetch -q origin main:main
git -C "$repo" merge -q --no-edit main
expect "main merged in" 0 "are formatted" -- bash "$repo/scripts/format.sh" --check

# A clone of the branch alone (no main, no origin/main): only uncommitted changes count.
git -C "$work" clone -q --single-branch --branch feature "$repo" lone
printf 'int  lone_committed( int a ){return a;}\n' > "$work/lone/lone.cpp"
git -C "$work/lone" add lone.cpp
git -C "$work/lone" commit -qm lone
expect "no main, committed" 0 "no main branch" -- bash "$work/lone/scripts/format.sh" --check
printf 'int  lone_edit( int a ){return a;}\n' >> "$work/lone/lone.cpp"
expect "no main, uncommitted" 1 "make format" -- bash "$work/lone/scripts/format.sh" --check

# A shallow clone of main in detached HEAD (how CI services often check out): passes.
git clone -q --depth 1 "file://$origin" "$work/shallow"
git -C "$work/shallow" checkout -q --detach
expect "shallow clone" 0 "" -- bash "$work/shallow/scripts/format.sh" --check

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "format check: all cases pass"
