#!/usr/bin/env bash
# Runs the whole test suite in five configurations: native Release; native with the address and
# undefined-behaviour sanitizers; a 64-bit ARM cross build whose tests run under qemu; the
# concurrency tests under the thread sanitizer; and the fuzz targets (clang, libFuzzer, address and
# undefined-behaviour sanitizers). Fails if any configuration fails.
# Usage: scripts/test.sh [release|sanitize|aarch64|tsan|fuzz]...
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh cmake ninja-build g++ libgtest-dev googletest openjdk-17-jdk-headless \
  g++-aarch64-linux-gnu qemu-user clang libclang-rt-14-dev
jobs=$(nproc)
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(release sanitize aarch64 tsan fuzz)

# run_config <name> <ctest arguments...> -- <cmake arguments...>
run_config() {
  local name=$1; shift
  local ctest_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do ctest_args+=("$1"); shift; done
  shift
  local dir="$root/build/$name"
  echo "=== $name ==="
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 "${ctest_args[@]}"
}

failed=()
for c in "${configs[@]}"; do
  case $c in
    release) run_config release -- -DCMAKE_BUILD_TYPE=Release || failed+=(release) ;;
    sanitize) run_config sanitize -- -DCMAKE_BUILD_TYPE=Release -DQUOR_SANITIZE=ON \
      || failed+=(sanitize) ;;
    aarch64) run_config aarch64 -- -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" || failed+=(aarch64) ;;
    tsan) run_config tsan -R Concurrent -- -DCMAKE_BUILD_TYPE=Release -DQUOR_SANITIZE_THREAD=ON \
      || failed+=(tsan) ;;
    fuzz) run_config fuzz -- -DCMAKE_BUILD_TYPE=Release -DQUOR_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || failed+=(fuzz) ;;
    *) echo "unknown configuration: $c" >&2; exit 2 ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED configurations: ${failed[*]}" >&2
  exit 1
fi
echo "All configurations passed: ${configs[*]}"
