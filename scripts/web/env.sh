# Environment that Debian's emscripten 3.1.6 needs; sourced by the web scripts. (Its system
# libraries come prebuilt in Debian's frozen cache, so EM_CACHE is left alone.)
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
