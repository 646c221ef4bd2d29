#!/usr/bin/env bash
# The Debian packages that only the web build and its browser test need. `make run` and `make test`
# never call this. With "--browser" also Chromium for the browser test.
set -euo pipefail

packages=(emscripten nodejs npm ninja-build cmake xz-utils python3-fonttools)
if [ "${1:-}" = "--browser" ]; then packages+=(chromium); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then missing+=("$p"); fi
done
# The node and npm of another vendor may already be on the PATH: then Debian's are not needed.
if command -v node >/dev/null && command -v npm >/dev/null; then
  kept=(); for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done; missing=("${kept[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing for the web build: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
