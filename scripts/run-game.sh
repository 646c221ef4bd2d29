#!/usr/bin/env bash
# Plays the game in a window; on a machine without a display, runs the headless game instead.
set -uo pipefail
bin=$1; shift
"$bin" "$@"
rc=$?
if [ $rc -eq 3 ]; then
  echo "no display here: running the game headless for 20 s instead"
  exec "$bin" --headless --seconds 20 "$@"
fi
exit $rc
