#!/usr/bin/env bash
# Builds Bullet and SDL2 for the web from Debian's own source packages into a local prefix
# (build/web-deps/prefix), once: later calls find the stamp and return at once. Emscripten's
# ports (-sUSE_SDL=2 and the like) would download from outside, so they are not used.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD/build/web-deps"
prefix="$root/prefix"
stamp="$prefix/.built-v1"
[ -f "$stamp" ] && exit 0

source scripts/web/env.sh
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# apt-get source needs a deb-src line; it is added for this target only, beside the system's own
# sources, with the same archive and keyring.
src_list=/etc/apt/sources.list.d/heelwalker-web-src.sources
if ! apt-get source --print-uris -qq bullet >/dev/null 2>&1; then
  echo "web: adding Debian's source archive ($src_list)"
  "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  "${sudo_cmd[@]}" apt-get update -qq
fi

mkdir -p "$root/src"
cd "$root/src"
echo "web: fetching the source packages of bullet and libsdl2"
apt-get source --download-only -qq bullet libsdl2 2>&1 | grep -v 'unsandboxed' || true
for t in bullet_*.orig.tar.* libsdl2_*.orig.tar.*; do tar xf "$t"; done
bullet_dir=$(ls -d bullet3-*/ | head -n1)
sdl_dir=$(ls -d SDL2-*/ | head -n1)
jobs="${JOBS:-$(nproc)}"

echo "web: building Bullet ($bullet_dir) with emscripten"
emcmake cmake -S "$bullet_dir" -B build-bullet -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
  -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >build-bullet.log 2>&1 \
  || { tail -n 30 build-bullet.log; exit 1; }
cmake --build build-bullet -j "$jobs" >>build-bullet.log 2>&1 || { tail -n 30 build-bullet.log; exit 1; }
cmake --install build-bullet >>build-bullet.log 2>&1

echo "web: building SDL2 ($sdl_dir) with emscripten"
emcmake cmake -S "$sdl_dir" -B build-sdl -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF \
  >build-sdl.log 2>&1 || { tail -n 30 build-sdl.log; exit 1; }
cmake --build build-sdl -j "$jobs" >>build-sdl.log 2>&1 || { tail -n 30 build-sdl.log; exit 1; }
cmake --install build-sdl >>build-sdl.log 2>&1

# The header-only libraries come from the system's own packages, each folder on its own, so that
# the web compiler never sees the rest of the system's include folder.
mkdir -p "$prefix/include"
ln -sfn /usr/include/glm "$prefix/include/glm"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/stb "$prefix/include/stb"
touch "$stamp"
echo "web: dependencies ready in $prefix"
