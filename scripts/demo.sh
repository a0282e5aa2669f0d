#!/usr/bin/env bash
# Builds the library and runs its demonstration: every effect rendered on a sample shape (or on
# the PNG given as an argument), one PNG per effect plus a captioned contact sheet, written to
# build/demo/gallery (or to the folder given with --out FOLDER). Paths given as arguments are
# taken relative to the folder the script is called from.
# Usage: scripts/demo.sh [--out FOLDER] [shape.png]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake ninja-build g++ openjdk-17-jdk-headless
dir="$root/build/demo"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "Built $dir/libquorimageEffects_p.so"
out=(--out "$dir/gallery")
for arg in "$@"; do [ "$arg" = --out ] && out=(); done
java --enable-native-access=ALL-UNNAMED -Djava.awt.headless=true -Djava.library.path="$dir" \
  -cp "$dir/java/quorImageEffectsDemo.jar:$dir/java/quorImageEffects.jar" \
  com.quorsoft.TestImageEffects.RenderGallery "${out[@]}" "$@"
