#!/usr/bin/env bash
# The browser test of the web build: takes the native game's picture of a frame, then plays the
# page in headless Chromium as a phone (web/test/web_test.mjs). Results in build/web-test/.
# FIGURES=1 also measures the load on a throttled link and the frame rate at ratios 1, 2 and 3.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$PWD/build/web-test"
frames=90
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The native picture of the same frame: the page holds its picture after $frames frames of 1/60 s,
# a headless run shoots the first frame at or after that time.
SDL_VIDEODRIVER=offscreen GALLIUM_DRIVER=llvmpipe build/release/app/heelwalker --headless --scene 1 \
  --data-dir "$data" --seconds 3 --screenshot "$out/native.png" --at "$(awk "BEGIN{print $frames/60}")" >/dev/null

(cd web/test && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent; })
node web/test/web_test.mjs "$out" "$out/native.png" "$frames"
