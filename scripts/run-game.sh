#!/usr/bin/env bash
# Plays the game in a window; on a machine without a display the game itself runs headless
# instead (20 s unless --seconds says otherwise) and says so.
set -uo pipefail
bin=$1; shift
exec "$bin" "$@"
