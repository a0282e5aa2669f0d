#!/usr/bin/env bash
# Builds and runs the benchmarks and the OpenCV peer comparison (installs what is missing: Google
# Benchmark, and OpenCV, a benchmark-only dependency), then prints the ratio tables. The whole
# output is also kept in build/bench/bench-results.txt.
# Usage: scripts/bench.sh [Google Benchmark flags, e.g. --benchmark_filter=Blur]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh cmake ninja-build g++ openjdk-17-jdk-headless libbenchmark-dev \
  libopencv-dev
dir="$root/build/bench"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_BENCH=ON \
  -DQUOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target quor_bench -j "$(nproc)"
"$dir/bench/quor_bench" "$@" | tee "$dir/bench-results.txt"
