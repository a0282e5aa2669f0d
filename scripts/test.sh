#!/usr/bin/env bash
# Runs the whole test suite in five configurations: native Release, with the checks of a user's
# view (install, then programs built against the installed library three ways and a Java program
# against the installed jar); native with the address and undefined-behaviour sanitizers; a 64-bit
# ARM cross build whose tests run under qemu; the concurrency tests under the thread sanitizer;
# and the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers). Every
# configuration builds with warnings as errors. Installs only what the chosen configurations need.
# Fails if any configuration fails.
# Usage: scripts/test.sh [release|sanitize|aarch64|tsan|fuzz]...
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc)
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(release sanitize aarch64 tsan fuzz)

# Every configuration needs the build tools and the JNI headers of a JDK.
packages=(cmake ninja-build g++ openjdk-17-jdk-headless)
for c in "${configs[@]}"; do
  case $c in
    release) packages+=(libgtest-dev pkg-config) ;;
    sanitize | tsan) packages+=(libgtest-dev) ;;
    aarch64) packages+=(googletest g++-aarch64-linux-gnu qemu-user) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "unknown configuration: $c" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh $(printf '%s\n' "${packages[@]}" | sort -u)

# run_config <name> [--target <target>]... [ctest arguments...] -- <cmake arguments...>
run_config() {
  local name=$1; shift
  local targets=() ctest_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    if [ "$1" = --target ]; then targets+=(--target "$2"); shift 2; else ctest_args+=("$1"); shift; fi
  done
  shift
  local dir="$root/build/$name"
  echo "=== $name ==="
  cmake -S "$root" -B "$dir" -G Ninja -DQUOR_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
  QUOR_JOBS=$jobs ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 \
    "${ctest_args[@]}"
}

failed=()
for c in "${configs[@]}"; do
  case $c in
    release) run_config release -- -DCMAKE_BUILD_TYPE=Release -DQUOR_CONSUMER_CHECKS=ON \
      || failed+=(release) ;;
    sanitize) run_config sanitize -- -DCMAKE_BUILD_TYPE=Release -DQUOR_SANITIZE=ON \
      || failed+=(sanitize) ;;
    aarch64) run_config aarch64 -- -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" || failed+=(aarch64) ;;
    # Only the concurrency tests run under the thread sanitizer: only their program is built.
    tsan) run_config tsan --target test_threads_ConcurrentCallsTest -R Concurrent -- \
      -DCMAKE_BUILD_TYPE=Release -DQUOR_SANITIZE_THREAD=ON || failed+=(tsan) ;;
    fuzz) run_config fuzz -- -DCMAKE_BUILD_TYPE=Release -DQUOR_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || failed+=(fuzz) ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED configurations: ${failed[*]}" >&2
  exit 1
fi
echo "All configurations passed: ${configs[*]}"
