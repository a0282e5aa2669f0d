#!/usr/bin/env bash
# Builds the library and runs its demonstration.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh cmake ninja-build g++ libgtest-dev openjdk-17-jdk-headless
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_TESTS=OFF >/dev/null
cmake --build build/demo -j "$(nproc)"
echo "Built $root/build/demo/libquorimageEffects_p.so"
