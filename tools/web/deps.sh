#!/usr/bin/env bash
# Builds the browser build's libraries once from Debian's source packages, with Debian's
# emscripten, into one prefix: deps.sh PREFIX. Each library has a stamp (its source
# version and the flags it was built with); a library whose stamp matches is not built
# again, so a second run downloads and builds nothing. Nothing comes from anywhere but the
# package archive (`apt-get source`).
set -euo pipefail

prefix=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
toolchain="$root/cmake/emscripten.cmake"
work="$prefix/../web-deps-work"
stamps="$prefix/stamps"
mkdir -p "$prefix" "$stamps"
jobs=${WB_WEB_JOBS:-6}
# emcc's JavaScript passes need Debian's node modules (acorn), which a node from elsewhere
# does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# One set of flags for every library: C++ exceptions on (the game and yaml-cpp throw and
# catch), SDL's port off (its default puts SDL 1's headers on the path), no threads.
# The optimisation level goes in the release flags only, so CMake's many configure checks
# link quickly at -O0.
cflags="-sUSE_SDL=0"
cxxflags="$cflags -fexceptions"
optimise="-O2 -DNDEBUG"

# The versions `apt-get source` would fetch, read from the names of their .dsc files in one
# look-up (each apt-get call takes seconds): "PACKAGE VERSION" lines.
source_versions() {
  apt-get source --print-uris -qq "$@" 2>/dev/null |
    awk '$2 ~ /\.dsc$/ { name = $2; sub(/\.dsc$/, "", name); split(name, part, "_"); print part[1], part[2] }'
}

# fetch PACKAGE: unpacks the source package in a fresh folder and prints its path.
fetch() {
  local dir="$work/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq "$1" >"$dir.log" 2>&1) || {
    cat "$dir.log" >&2
    echo "web deps: apt-get source $1 failed (are deb-src lines set? bash tools/web.sh adds them)" >&2
    return 1
  }
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# cmake_dep SOURCE_DIR CMAKE_ARGS...: configures, builds and installs a CMake project.
cmake_dep() {
  local src=$1
  shift
  cmake -S "$src" -B "$src/wb-build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWB_WEB_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_C_FLAGS_RELEASE="$optimise" -DCMAKE_CXX_FLAGS_RELEASE="$optimise" "$@" >"$src.configure.log" 2>&1 || {
    tail -n 40 "$src.configure.log" >&2
    return 1
  }
  cmake --build "$src/wb-build" --parallel "$jobs" >"$src.build.log" 2>&1 || {
    tail -n 40 "$src.build.log" >&2
    return 1
  }
  cmake --install "$src/wb-build" >/dev/null
}

build_libsdl2() {
  cmake_dep "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}
build_bullet() {
  # Single precision, as Debian's libbullet-dev, so both builds step the same physics.
  cmake_dep "$1" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}
build_recastnavigation() {
  cmake_dep "$1" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}
build_libyaml() {
  cmake_dep "$1" -DINSTALL_CMAKE_DIR=lib/cmake/yaml
  # Its CMake build writes no pkg-config file, by which the game finds it (yaml-0.1).
  mkdir -p "$prefix/lib/pkgconfig"
  printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
    'Name: LibYAML' 'Description: Library to parse and emit YAML' "Version: ${version%-*}" \
    'Cflags: -I${includedir}' 'Libs: -L${libdir} -lyaml' >"$prefix/lib/pkgconfig/yaml-0.1.pc"
}
build_fmtlib() {
  cmake_dep "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF
}
build_spdlog() {
  cmake_dep "$1" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_SHARED=OFF
}
build_glm() {
  cmake_dep "$1" -DGLM_TEST_ENABLE=OFF
}
build_cli11() {
  cmake_dep "$1" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}
build_googletest() {
  cmake_dep "$1" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
}
build_sqlite3() {
  # The one-file form of SQLite is made on the host (it needs tclsh), then compiled to wasm.
  local src=$1
  (cd "$src" && ./configure --quiet >"$src.configure.log" 2>&1 && make sqlite3.c >"$src.build.log" 2>&1) || {
    tail -n 40 "$src.configure.log" "$src.build.log" >&2
    return 1
  }
  emcc $cflags $optimise -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$src/sqlite3.c" -o "$src/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
}
build_libstb() {
  # Header-only: the two headers the renderer uses.
  mkdir -p "$prefix/include/stb"
  cp "$1/stb_truetype.h" "$1/stb_image_write.h" "$prefix/include/stb/"
}

emversion=$(emcc --version | head -n 1)

# Built in dependency order: spdlog needs fmt.
packages=(${WB_WEB_PACKAGES:-libsdl2 bullet recastnavigation libyaml fmtlib spdlog glm cli11 googletest sqlite3 libstb})
declare -A versions
while read -r name version; do
  versions[$name]=$version
done < <(source_versions "${packages[@]}")
for package in "${packages[@]}"; do
  version=${versions[$package]:-}
  if [ -z "$version" ]; then
    echo "web deps: no source package $package in the archive (apt-get source --print-uris $package;" \
      "bash tools/web.sh adds the deb-src lines)" >&2
    exit 1
  fi
  # The stamp names the recipe too, so a changed recipe builds its library again.
  recipe=$( (declare -f "build_$package" cmake_dep; cat "$toolchain") | sha256sum | cut -c1-16)
  stamp="$package $version | $emversion | $cflags | $cxxflags | $optimise | recipe $recipe"
  if [ -f "$stamps/$package" ] && [ "$(cat "$stamps/$package")" = "$stamp" ]; then
    continue
  fi
  echo "web deps: building $package $version"
  start=$SECONDS
  src=$(fetch "$package")
  "build_$package" "$src"
  echo "$stamp" >"$stamps/$package"
  rm -rf "$work/$package" "$work/$package".*.log "$src".*.log
  echo "web deps: $package done in $((SECONDS - start)) s"
done
rm -rf "$work"
