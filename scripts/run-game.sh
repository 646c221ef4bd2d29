#!/usr/bin/env bash
# Plays the game in a window; on a machine without a display, runs the headless game instead.
set -uo pipefail
bin=$1; shift
"$bin" "$@"
rc=$?
if [ $rc -eq 3 ]; then
  # The headless game keeps its settings in a temporary folder (unless --data-dir is given), so the
  # player's saved level stays as it was; its last line says what it played.
  echo "no display here: running the game headless instead (20 s unless --seconds says otherwise)"
  exec "$bin" --headless --seconds 20 "$@"
fi
exit $rc
