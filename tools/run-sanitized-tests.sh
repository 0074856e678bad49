#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer into build-san/ (the fuzz targets too) and runs the whole
# test suite there. Exits non-zero on any failure, leak or sanitizer report;
# arguments go to ctest (e.g. -R test_monitor_sorvik).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/install-deps.sh"

# Debian 12's clang with its sanitizer and libFuzzer runtimes, and the
# symbolizer that puts names and lines on the reports.
packages=(clang libclang-rt-14-dev llvm-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$here/.."
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-ccache}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f build-san/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake --build build-san

# Every report fails its test: UBSan stops at the first finding, ASan and
# LSan do anyway. Only Qt's own allocations are suppressed (tools/lsan.supp).
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
# The programs run several times slower here: the tests' waits stretch.
export VELMORA_WAIT_SCALE=3
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
ctest --test-dir build-san --output-on-failure -j "$(nproc)" "$@"
