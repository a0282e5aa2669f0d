#!/usr/bin/env bash
# Builds the library and runs its demonstration: every effect rendered on a sample shape (or on
# the PNG given as an argument), one PNG per effect plus a contact sheet, written to
# build/demo/gallery (or to the folder given with --out FOLDER).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh cmake ninja-build g++ openjdk-17-jdk-headless
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_TESTS=OFF >/dev/null
cmake --build build/demo -j "$(nproc)"
echo "Built $root/build/demo/libquorimageEffects_p.so"
out=(--out "$root/build/demo/gallery")
for arg in "$@"; do [ "$arg" = --out ] && out=(); done
java --enable-native-access=ALL-UNNAMED -Djava.awt.headless=true \
  -Djava.library.path="$root/build/demo" \
  -jar "$root/build/demo/java/quorImageEffectsDemo.jar" "${out[@]}" "$@"
