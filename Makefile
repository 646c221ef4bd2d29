# The whole set-up on a fresh Debian 12 machine: `make run` plays, `make test` tests.
JOBS ?= $(shell nproc)
# Arguments for the game: make run ARGS="--scene 2" (RUN_ARGS is the older name).
RUN_ARGS ?=
ARGS ?= $(RUN_ARGS)

.PHONY: run test bench deps build build-game build-asan check-scenes clean web web-test fuzz golden soak playtest format format-check

deps:
	@bash scripts/install-deps.sh

build/release/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@cmake --preset release >/dev/null

build/asan/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@cmake --preset asan >/dev/null

build: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS)

# Only the game itself: what `make run` and `make check-scenes` need.
build-game: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS) --target heelwalker

build-asan: deps build/asan/build.ninja
	@cmake --build build/asan -j $(JOBS)

run: build-game
	@bash scripts/run-game.sh build/release/app/heelwalker $(ARGS)

# The lines changed on this branch (since the merge-base with main, uncommitted ones included)
# laid out by .clang-format; `make test` checks them first.
format: deps
	@bash scripts/format.sh

format-check: deps
	@bash scripts/format.sh --check

test: format-check build build-asan
	@echo "== tests (release build)"
	@ctest --preset release -j $(JOBS)
	@echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
	@ctest --preset asan -j $(JOBS)

bench: build
	@bash scripts/run-bench.sh build/release

check-scenes: build-game
	@build/release/app/heelwalker --check-scenes

# libFuzzer targets built with clang, FUZZ_SECONDS (default 60) each; see docs/reliability.md.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Writes the golden run's new hash into tests/reliability/golden_run.txt, after a change that is
# meant to alter physics or game logic.
golden: build
	@cd $(CURDIR) && HW_SOURCE_DIR=$(CURDIR) HW_UPDATE_GOLDEN=1 build/release/tests/reliability_tests --gtest_filter='GoldenRun.*'

# Scripted players over the shipped levels (release build; heavy, so not part of `make test`):
# a fixed tap every 1.5-4.0 s at ten phases, and each solution's jitter figure and tap windows.
# PLAYTEST_LEVELS: build indices (default every level). Figures for docs/game-design.md.
PLAYTEST_LEVELS ?= 1-16
playtest: build
	@PLAYTEST_JOBS=$(JOBS) build/release/bench/playtest metronome $(PLAYTEST_LEVELS)
	@PLAYTEST_JOBS=$(JOBS) build/release/bench/playtest solution $(PLAYTEST_LEVELS)

# An hour of simulated play looping the levels under ASan+UBSan (SOAK_SECONDS to change it).
SOAK_SECONDS ?= 3600
soak: deps build/asan/build.ninja
	@cmake --build build/asan -j $(JOBS) --target soak
	@ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 build/asan/soak $(SOAK_SECONDS)

clean:
	rm -rf build

# The browser build (WebAssembly): build/web/ holds the page. Needs nothing of `make run`/`make test`.
web:
	@bash scripts/web/install-tools.sh
	@bash scripts/web/build-deps.sh
	@bash -c 'source scripts/web/env.sh && emcmake cmake -S . -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build build/web-obj -j $(JOBS)'
	@ls -l build/web/index.html build/web/index.wasm build/web/index.data

web-test: web build-game
	@bash scripts/web/install-tools.sh --browser
	@bash scripts/web/run-web-test.sh
