#!/usr/bin/env bash
# Set-up, build, tests and start of the Varnel suite on Debian 12.
#   scripts/dev.sh test            install what is missing, build with sanitizers, run the whole suite
#   scripts/dev.sh run <Program>   install what is missing, build, start Sondara, Meridane or Tervalis
#   scripts/dev.sh bench           Release build of the benchmarks, then run each
#   scripts/dev.sh figures         Release build of the benchmarks, then the README's performance table
#                                  (bench/figures.sh: whole processes, pinned, alternating pairs, medians)
#   scripts/dev.sh fuzz [seconds]  the test build's fuzz targets, each run for the given time (60 s)
# JOBS=n sets the number of build and test jobs (default: all cores).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)} # build and test jobs: JOBS when set, else all cores

packages=(cmake ninja-build g++ clang pkg-config libgtest-dev qt6-base-dev qt6-serialport-dev
  libzip-dev zlib1g-dev qtkeychain-qt6-dev fonts-liberation2 locales
  socat rtklib geographiclib-tools libgeographiclib-dev proj-bin python3-ezdxf gdal-bin
  unrtf python3-numpy clang-format xvfb openbox libxcb1-dev libxcb-xtest0-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

setup() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  local need=()
  for loc in de_DE tr_TR; do
    locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$" || need+=("$loc")
  done
  if [ ${#need[@]} -gt 0 ]; then
    for loc in "${need[@]}"; do
      as_root sed -i "s/^# *\(${loc}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
      grep -q "^${loc}\.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen
  fi
}

# Fails on a tracked C++ file that is off the project's .clang-format, naming each.
check_format() {
  local off=()
  while IFS= read -r -d '' f; do
    clang-format --dry-run --Werror "$here/$f" >/dev/null 2>&1 || off+=("$f")
  done < <(git -C "$here" ls-files -z -- '*.cpp' '*.h')
  if [ ${#off[@]} -gt 0 ]; then
    echo "Files off the project's clang-format style (run clang-format -i on them):" >&2
    printf '  %s\n' "${off[@]}" >&2
    return 1
  fi
}

configure() { # build dir, extra cmake arguments
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja "$@"
}

# One build serves the tests and the fuzz targets: clang with the sanitizers and libFuzzer's coverage.
configure_test() {
  configure "$here/build/test" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_FUZZ=ON
}

# Runs every fuzz target for $1 seconds, as many at once as there are cores. New inputs go to
# build/fuzz/corpus/<name>, reproducers to build/fuzz/artifacts/<name>/, output to build/fuzz/logs/.
# Fails when a target crashes, an input takes more than 10 s, or memory goes over 2 GB.
run_fuzzers() {
  local seconds=$1 out="$here/build/fuzz" names=() name exe
  mkdir -p "$out/logs"
  for exe in "$here"/build/test/fuzz/*_fuzz; do
    [ -x "$exe" ] && names+=("$(basename "$exe" _fuzz)")
  done
  if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz targets built" >&2
    return 1
  fi
  for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    (
      local dict=() rc=0
      [ -f "$here/fuzz/dict/$name.dict" ] && dict=(-dict="$here/fuzz/dict/$name.dict")
      mkdir -p "$out/corpus/$name" "$out/artifacts/$name"
      ASAN_OPTIONS=detect_leaks=0 "$here/build/test/fuzz/${name}_fuzz" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -seed=1 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$name/" "${dict[@]}" \
        "$out/corpus/$name" "$here/fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1 || rc=$?
      echo "$rc" >"$out/logs/$name.rc"
    ) &
  done
  wait
  local failed=0 rc runs
  for name in "${names[@]}"; do
    rc=$(cat "$out/logs/$name.rc")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log" | tail -n 1)
    if [ "$rc" -eq 0 ]; then
      printf '%-14s ok, %s runs in %s s\n' "$name" "${runs:-?}" "$seconds"
    else
      failed=1
      printf '%-14s FAILED (exit %s); log %s\n' "$name" "$rc" "$out/logs/$name.log"
      grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|artifact_prefix|Test unit written)' \
        "$out/logs/$name.log" | head -n 8 || true
    fi
  done
  return "$failed"
}

# The Release build of the benchmarks, with the DXF benchmark's peer library when it can be installed
# (the benchmark runs without it too).
configure_bench() {
  setup
  dpkg-query -W -f='${Status}' libdxflib-dev 2>/dev/null | grep -q 'install ok installed' ||
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libdxflib-dev || true
  configure "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_BENCH=ON
}

case "${1:-}" in
  test)
    setup
    check_format
    configure_test
    cmake --build "$here/build/test" -j "$jobs"
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1
    ctest --test-dir "$here/build/test" -j "$jobs" --output-on-failure --timeout 300
    ;;
  run)
    program=${2:-}
    setup
    configure "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF
    cmake --build "$here/build/release" -j "$jobs"
    exe=$(find "$here/build/release" -type f -perm -u+x -name "$program" 2>/dev/null | head -n 1)
    if [ -z "$program" ] || [ -z "$exe" ]; then
      built=$(find "$here/build/release" -type f -perm -u+x \( -name Sondara -o -name Meridane -o -name Tervalis \) \
        -printf '%f ' 2>/dev/null)
      echo "usage: scripts/dev.sh run <Program>; programs built so far: ${built:-none yet}" >&2
      exit 2
    fi
    exec "$exe"
    ;;
  bench)
    configure_bench
    cmake --build "$here/build/bench" -j "$jobs"
    for b in "$here"/build/bench/bench/*; do
      [ -x "$b" ] || continue
      # Steps of figures.sh and outputs_proof.sh, not benchmarks.
      case $(basename "$b") in text_floor | *_dump) continue ;; esac
      echo "== $(basename "$b")"
      "$b"
    done
    ;;
  figures)
    configure_bench
    cmake --build "$here/build/bench" -j "$jobs" --target calculator_batch_bench geodesy_bench \
      text_floor canvas_draw_bench survey_map_tick_bench dxf_bench
    bash "$here/bench/figures.sh" "$here/build/bench"
    ;;
  fuzz)
    seconds=${2:-60}
    setup
    configure_test
    cmake --build "$here/build/test" -j "$jobs" --target varnel_fuzzers
    run_fuzzers "$seconds"
    ;;
  *)
    echo "usage: scripts/dev.sh test | run <Program> | bench | figures | fuzz [seconds]" >&2
    exit 2
    ;;
esac
