#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset) and runs each for a set time.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 60 s a target, every target
#   FUZZ_PARALLEL=3 scripts/fuzz.sh 600       three targets at once
# The corpus grows under build/fuzz/corpus/<target> (seeded from the shipped scenes and templates,
# and fuzz/seeds/). A crash is saved under build/fuzz/crashes/<target>/ and the run fails: copy the
# file to tests/reliability/fuzz_cases/<target>/ and the tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader scene_frames scene_mutations input_timeline settings command_line)
parallel=${FUZZ_PARALLEL:-1}

# clang's runtime for libFuzzer comes with libclang-rt-14-dev; only this command needs it.
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "${JOBS:-$(nproc)}"

seed() {  # seed <target> <corpus dir>
  case "$1" in
    scene_loader|scene_frames) cp assets/scenes/*.json assets/templates/*.json "$2"/ 2>/dev/null || true ;;
    # Inputs are indices (file, value, what it becomes, input seed): random ones of the full length.
    scene_mutations) for i in $(seq 1 64); do head -c 17 /dev/urandom >"$2/seed$i"; done ;;
    *) [ -d "fuzz/seeds/$1" ] && cp "fuzz/seeds/$1"/* "$2"/ ;;
  esac
  [ -d "tests/reliability/fuzz_cases/$1" ] && cp "tests/reliability/fuzz_cases/$1"/* "$2"/ 2>/dev/null || true
}

run() {  # run <target>: one line of figures, exit status 1 on a crash
  local t=$1 corpus=build/fuzz/corpus/$1 crashes=build/fuzz/crashes/$1 log=build/fuzz/logs/$1.log
  mkdir -p "$corpus" "$crashes" build/fuzz/logs
  [ -n "$(ls -A "$corpus")" ] || seed "$t" "$corpus"
  local status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1 || status=$?
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  if [ $status -ne 0 ]; then
    echo "fuzz_$t: CRASH after ${runs} runs (see $log, input in $crashes/)"
    return 1
  fi
  echo "fuzz_$t: ${seconds} s, ${runs} runs, coverage ${cov} edges, corpus $(ls "$corpus" | wc -l) inputs, no crash"
}

failed=0
pids=()
for t in "${targets[@]}"; do
  if [ "$parallel" -gt 1 ]; then
    run "$t" &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  else
    run "$t" || failed=1
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
