# The whole set-up on a fresh Debian 12 machine: `make run` plays, `make test` tests.
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: run test bench deps build build-asan check-scenes clean fuzz golden soak

deps:
	@bash scripts/install-deps.sh

build/release/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@cmake --preset release >/dev/null

build/asan/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@cmake --preset asan >/dev/null

build: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS)

build-asan: deps build/asan/build.ninja
	@cmake --build build/asan -j $(JOBS)

run: build
	@bash scripts/run-game.sh build/release/app/heelwalker $(RUN_ARGS)

test: build build-asan
	@echo "== tests (release build)"
	@ctest --preset release -j $(JOBS)
	@echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
	@ctest --preset asan -j $(JOBS)

bench: build
	@bash scripts/run-bench.sh build/release

check-scenes: build
	@build/release/app/heelwalker --check-scenes

# libFuzzer targets built with clang, FUZZ_SECONDS (default 60) each; see docs/reliability.md.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Writes the golden run's new hash into tests/reliability/golden_run.txt, after a change that is
# meant to alter physics or game logic.
golden: build
	@cd $(CURDIR) && HW_SOURCE_DIR=$(CURDIR) HW_UPDATE_GOLDEN=1 build/release/tests/reliability_tests --gtest_filter='GoldenRun.*'

# An hour of simulated play looping the levels under ASan+UBSan (SOAK_SECONDS to change it).
SOAK_SECONDS ?= 3600
soak: build-asan
	@ASAN_OPTIONS=detect_leaks=1 build/asan/soak $(SOAK_SECONDS)

clean:
	rm -rf build
