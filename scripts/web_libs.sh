#!/usr/bin/env bash
# Builds SDL2 and libopenmpt for WebAssembly from Debian's own source packages into DEPS (the
# first argument): DEPS/prefix holds the static libraries and headers. Each library is built once:
# a second run finds its stamp and leaves it as it is (remove DEPS to build them afresh).
set -euo pipefail
deps=$(realpath -m "${1:?usage: web_libs.sh DEPS}")
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix"
jobs=$(nproc)

# Unpacks Debian's source package $1 into DEPS/src and prints its folder.
fetch_source() {
  local package=$1
  (cd "$deps/src" && rm -rf "$package"-* "$package"_* &&
     apt-get source -qq "$package" >"$deps/src/$package.log" 2>&1) || {
    echo "apt-get source $package failed:" >&2
    cat "$deps/src/$package.log" >&2
    exit 1
  }
  find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

build_sdl2() {
  local source
  source=$(fetch_source libsdl2)
  echo "Building SDL2 for the web from $(basename "$source")"
  emcmake cmake -S "$source" -B "$deps/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    >"$deps/build-sdl2.log" 2>&1
  cmake --build "$deps/build-sdl2" -j "$jobs" >>"$deps/build-sdl2.log" 2>&1
  cmake --install "$deps/build-sdl2" >>"$deps/build-sdl2.log" 2>&1
  basename "$source" >"$deps/sdl2.built"
}

# The show only loads S3M modules from memory: no codec, no output, no program.
build_openmpt() {
  local source
  source=$(fetch_source libopenmpt)
  echo "Building libopenmpt for the web from $(basename "$source")"
  rm -rf "$deps/build-openmpt"
  mkdir -p "$deps/build-openmpt"
  (cd "$deps/build-openmpt" &&
     CXXFLAGS="-O2 -fexceptions" CFLAGS="-O2" emconfigure "$source/configure" \
       --host=wasm32-unknown-linux --prefix="$prefix" --disable-shared --enable-static \
       --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
       --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
       --without-portaudio --without-portaudiocpp --without-sndfile \
       --without-flac &&
     emmake make -j "$jobs" &&
     emmake make install) >"$deps/build-openmpt.log" 2>&1 || {
    echo "libopenmpt failed to build; the end of $deps/build-openmpt.log:" >&2
    tail -n 30 "$deps/build-openmpt.log" >&2
    exit 1
  }
  basename "$source" >"$deps/openmpt.built"
}

# emcmake and emconfigure run the compiler's JavaScript parts; a node that is not Debian's own
# finds Debian's modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f "$deps/sdl2.built" ] || build_sdl2
[ -f "$deps/openmpt.built" ] || build_openmpt
