#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3 bundle with Debian's MinGW-w64, from a clean clone:
#   bash tools/windows/build.sh [--tests] [build folder, default build-windows]
# --tests also builds the test suite for Windows (tests/trellion_tests.exe, run with Wine), with
# GoogleTest from the sources Debian's libgtest-dev ships.
# Debian ships no MinGW build of libpng or libjpeg, which Debian's JUCE uses, so they are built
# here from Debian's own source packages into <build folder>/deps (kept for later runs).
# The bundle lands in <build folder>/Trellion_artefacts/Release/VST3/Trellion.vst3, next to a
# Windows build of trellion-render (<build folder>/tools/trellion-render.exe).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
tests=OFF
if [ "${1:-}" = --tests ]; then
    tests=ON
    shift
fi
out=$(realpath -m "${1:-build-windows}")
bash tools/install-deps.sh windows
mkdir -p "$out"

triple=x86_64-w64-mingw32
toolchain=$root/tools/windows/mingw-w64-x86_64.cmake
deps=$out/deps
jobs=$(nproc)
as_root=""
[ "$(id -u)" -ne 0 ] && as_root="sudo"

# Source packages come from the same archive as the binary ones; only this list is added.
src_list=/etc/apt/sources.list.d/trellion-debian-src.sources
source_packages=(libpng1.6 libjpeg-turbo)
src_entry="Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
if [ "$(cat "$src_list" 2>/dev/null)" != "$src_entry" ] || ! apt-cache showsrc "${source_packages[@]}" > /dev/null 2>&1; then
    echo "$src_entry" | $as_root tee "$src_list" > /dev/null
    $as_root apt-get update
fi

# The newest version each source list offers; the cached prefix is rebuilt when one changes.
versions=""
for p in "${source_packages[@]}"; do
    versions+="$p=$(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1) "
done
if [ "$(cat "$deps/.versions" 2>/dev/null)" != "$versions" ]; then
    echo "== building ${versions}for $triple"
    rm -rf "$deps" "$out/deps-src"
    mkdir -p "$out/deps-src"
    (
        cd "$out/deps-src"
        apt-get source $versions > source.log 2>&1 || { cat source.log; exit 1; }

        # libpng: Debian builds it with autotools; zlib comes from libz-mingw-w64-dev.
        cd libpng1.6-*/
        ./configure --host=$triple --prefix="$deps" --disable-shared --enable-static \
            > ../png-configure.log 2>&1 || { cat ../png-configure.log; exit 1; }
        make -j"$jobs" install > ../png-make.log 2>&1 || { cat ../png-make.log; exit 1; }
        cd ..

        # libjpeg: the C library alone (no SIMD, which would need nasm; JUCE only decodes with it).
        cmake -S libjpeg-turbo-*/ -B jpeg-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DENABLE_SHARED=OFF \
            -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF > jpeg-configure.log 2>&1 \
            || { cat jpeg-configure.log; exit 1; }
        cmake --build jpeg-build --target jpeg-static > jpeg-make.log 2>&1 || { cat jpeg-make.log; exit 1; }
        mkdir -p "$deps/lib" "$deps/include"
        cp jpeg-build/libjpeg.a "$deps/lib/"
        cp libjpeg-turbo-*/{jmorecfg,jpeglib,jerror,jpegint}.h "$deps/include/"
        # JUCE includes jpeglib.h inside a namespace of its own after windows.h and then names
        # that namespace's boolean; declare it there even when Windows' rpcndr.h has one (the
        # same type, unsigned char, so nothing changes for the library).
        sed '/#ifndef __RPCNDR_H__/,/#endif/{/#ifndef __RPCNDR_H__/d;/#endif/d}' \
            jpeg-build/jconfig.h > "$deps/include/jconfig.h"
    )
    rm -rf "$out/deps-src"
    echo "$versions" > "$deps/.versions"
fi

targets=(Trellion_VST3 trellion-render)
test_options=()
if [ $tests = ON ]; then
    gtest=$out/gtest
    if [ ! -e "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        echo "== building GoogleTest for $triple"
        cmake -S /usr/src/googletest -B "$out/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" > "$out/gtest.log" 2>&1 \
            && cmake --build "$out/gtest-build" >> "$out/gtest.log" 2>&1 \
            && cmake --install "$out/gtest-build" >> "$out/gtest.log" 2>&1 || { cat "$out/gtest.log"; exit 1; }
        rm -rf "$out/gtest-build"
    fi
    # The build lists the tests by running the suite, which Wine does here.
    source tools/windows/wine-env.sh "$out"
    test_options=(-DGTest_DIR="$gtest/lib/cmake/GTest" -DCMAKE_CROSSCOMPILING_EMULATOR=wine)
    targets+=(trellion_tests)
fi

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTRELLION_WINDOWS_DEPS="$deps" -DTRELLION_TESTS=$tests "${test_options[@]}" > "$out/configure.log" 2>&1 \
    || { cat "$out/configure.log"; exit 1; }
echo "== building ${targets[*]} (log: $out/build.log)"
cmake --build "$out" --target "${targets[@]}" --parallel "$jobs" > "$out/build.log" 2>&1 \
    || { grep -E -A5 'error|FAILED' "$out/build.log" | head -100; exit 1; }

# The module must export the three VST3 entry points and import nothing outside Windows.
module=$out/Trellion_artefacts/Release/VST3/Trellion.vst3/Contents/x86_64-win/Trellion.vst3
for binary in "$module" "$out/tools/trellion-render.exe"; do
    dump=$($triple-objdump -p "$binary")
    imports=$(sed -n 's/^\tDLL Name: //p' <<< "$dump" | tr 'A-Z' 'a-z' | sort -u)
    foreign=$(grep -v -x -E '(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|shlwapi|version|winmm|wininet|ws2_32|wsock32|imm32|rpcrt4|dxgi|d2d1|dwrite|d3d11|opengl32|msvcrt|uuid|crypt32|setupapi|winspool\.drv|api-ms-win-[a-z0-9-]+)\.dll' <<< "$imports" || true)
    if [ -n "$foreign" ]; then
        echo "$binary imports DLLs that Windows does not ship:" $foreign >&2
        exit 1
    fi
done
dump=$($triple-objdump -p "$module")
for entry in GetPluginFactory InitDll ExitDll; do
    if ! sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$dump" | grep -q -w "$entry"; then
        echo "$module does not export $entry" >&2
        exit 1
    fi
done
echo "built $module"
