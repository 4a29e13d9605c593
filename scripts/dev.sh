#!/usr/bin/env bash
# Set-up, build, tests and start of the Varnel suite on Debian 12.
#   scripts/dev.sh test            install what is missing, build with sanitizers, run the whole suite
#   scripts/dev.sh run <Program>   install what is missing, build, start Sondara, Meridane or Tervalis
#   scripts/dev.sh bench           Release build of the benchmarks, then run each
# JOBS=n sets the number of build and test jobs (default: all cores).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)} # build and test jobs: JOBS when set, else all cores

packages=(cmake ninja-build g++ pkg-config libgtest-dev qt6-base-dev qt6-serialport-dev
  libzip-dev zlib1g-dev qtkeychain-qt6-dev fonts-liberation2 locales
  socat rtklib geographiclib-tools libgeographiclib-dev proj-bin python3-ezdxf gdal-bin
  unrtf python3-numpy)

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

configure() { # build dir, extra cmake arguments
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja "$@"
}

case "${1:-}" in
  test)
    setup
    configure "$here/build/test" -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON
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
    setup
    # The DXF benchmark's peer library; the benchmark runs without it too.
    dpkg-query -W -f='${Status}' libdxflib-dev 2>/dev/null | grep -q 'install ok installed' ||
      as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libdxflib-dev || true
    configure "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_BENCH=ON
    cmake --build "$here/build/bench" -j "$jobs"
    for b in "$here"/build/bench/bench/*; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b"
    done
    ;;
  *)
    echo "usage: scripts/dev.sh test | run <Program> | bench" >&2
    exit 2
    ;;
esac
