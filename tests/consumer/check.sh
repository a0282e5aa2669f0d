#!/usr/bin/env bash
# The checks of a library user's view, run by CTest in the release configuration: install the
# build into a fresh prefix, then build and run the first programs of the README against it, as a
# user would, each way the README gives. Every program's output is compared with its expected
# text, so a program that links the wrong library or draws the wrong pixels fails too.
# Usage: check.sh readme|install|find-package|pkg-config|subdirectory|java BUILD_DIR WORK_DIR
#   BUILD_DIR is the library's build tree, WORK_DIR the folder for the prefix and the programs.
# Environment: CXX (the compiler), CMAKE_GENERATOR, QUOR_LIBDIR (the library folder under the
# prefix, default lib), QUOR_JOBS (parallel jobs, default 3); JAVA, JAVAC and JAR (the JDK tools;
# without JAR the jar is not checked).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
step=$1
build=$2
work=$3
prefix=$work/prefix
libdir=$prefix/${QUOR_LIBDIR:-lib}
jobs=${QUOR_JOBS:-3}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# expect_output <expected file> <command...>: runs the command and compares what it prints.
expect_output() {
  local expected=$1
  shift
  local actual
  actual=$("$@")
  if [ "$actual" != "$(cat "$expected")" ]; then
    printf 'expected:\n%s\nactual:\n%s\n' "$(cat "$expected")" "$actual" >&2
    fail "$* printed other output"
  fi
  echo "$actual"
}

# cmake_program <folder> <cmake arguments...>: configures and builds the CMake consumer project.
cmake_program() {
  local dir=$1
  shift
  rm -rf "$dir"
  cmake -S "$here/cpp" -B "$dir" -G "${CMAKE_GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$dir" -j "$jobs"
}

# The first code block of the language in the README.
readme_block() {
  awk -v open="\`\`\`$1" '$0 == open { inside = 1; next } inside && $0 == "```" { exit } inside' \
    "$source_dir/README.md"
}

case $step in
readme)
  # The README shows the very programs that the other steps build.
  readme_block cpp | diff - "$here/cpp/FirstEffects.cpp" || fail "README's C++ program differs"
  readme_block java | diff - "$here/java/FirstEffects.java" || fail "README's Java program differs"
  ;;
install)
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix"
  for file in "$libdir/libquorimageEffects_p.so" \
    "$libdir/cmake/QuorImageEffects/QuorImageEffectsConfig.cmake" \
    "$libdir/cmake/QuorImageEffects/QuorImageEffectsConfigVersion.cmake" \
    "$libdir/pkgconfig/quorimageEffects.pc" "$prefix/include/quorimageEffects/jni/ImageEffects.h"; do
    [ -f "$file" ] || fail "$file not installed"
  done
  # The jar (built where there is a JDK) holds the Java class alone.
  if [ -n "${JAR:-}" ]; then
    classes=$("$JAR" tf "$prefix/share/java/quorImageEffects.jar" | grep -v -e '^META-INF/' -e '/$')
    [ "$classes" = com/quorsoft/TestImageEffects/ImageEffects.class ] \
      || fail "the jar holds: $classes"
  fi
  # The library needs no JVM library.
  if readelf -d "$libdir/libquorimageEffects_p.so" | grep -q 'NEEDED.*jvm'; then
    fail "the library needs a JVM library"
  fi
  ;;
find-package)
  cmake_program "$work/find-package" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  # The package passes the library's work ceiling on to the user's code.
  grep -q -- "-DQUOR_MAX_WORK_WORDS=" "$work/find-package/compile_commands.json" \
    || fail "the package does not pass the work ceiling on"
  expect_output "$here/cpp/expected.txt" "$work/find-package/FirstEffects"
  ;;
pkg-config)
  export PKG_CONFIG_PATH=$libdir/pkgconfig
  flags=$(pkg-config --cflags quorimageEffects)
  # Every installed header compiles on its own with the module's flags alone (no JNI headers),
  # and the library's work ceiling reaches the user's code.
  while IFS= read -r header; do
    printf '#ifndef QUOR_MAX_WORK_WORDS\n#error the work ceiling is not passed on\n#endif\n#include "%s"\n' \
      "$header" | "${CXX:-c++}" -std=c++17 -Wall -Wextra -Werror -fsyntax-only $flags -x c++ - \
      || fail "$header does not compile on its own"
  done < <(cd "$prefix/include/quorimageEffects" && find . -name '*.h' | sed 's|^\./||' | sort)
  mkdir -p "$work/pkg-config"
  "${CXX:-c++}" -std=c++17 -o "$work/pkg-config/FirstEffects" "$here/cpp/FirstEffects.cpp" \
    $(pkg-config --cflags --libs quorimageEffects)
  expect_output "$here/cpp/expected.txt" \
    env LD_LIBRARY_PATH="$libdir" "$work/pkg-config/FirstEffects"
  ;;
subdirectory)
  # GoogleTest made unfindable: as a subproject the library must not look for it.
  cmake_program "$work/subdirectory" -DQUOR_SOURCE_DIR="$source_dir" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  expect_output "$here/cpp/expected.txt" "$work/subdirectory/FirstEffects"
  ;;
java)
  jar=$prefix/share/java/quorImageEffects.jar
  rm -rf "$work/java"
  "${JAVAC:-javac}" -cp "$jar" -d "$work/java" "$here/java/FirstEffects.java"
  expect_output "$here/java/expected.txt" "${JAVA:-java}" -Xcheck:jni \
    --enable-native-access=ALL-UNNAMED -Djava.library.path="$libdir" \
    -cp "$jar:$work/java" FirstEffects
  ;;
*)
  fail "unknown step $step"
  ;;
esac
