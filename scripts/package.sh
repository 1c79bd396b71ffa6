#!/usr/bin/env bash
# Builds the Debian packages of the current tree, cendral and cendral-cli,
# into dist/ with CPack (dependencies from dpkg-shlibdeps).
#
# By default a Release build of its own, without tests, in build-pkg.
# PACKAGE_BUILD_DIR=DIR packages an existing build instead (CI packages
# build-plain, which it has just built): it is brought up to date first, and
# refused when it carries the sanitizers or is a Debug or fuzzing build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/ccache.sh

if [ -n "${PACKAGE_BUILD_DIR:-}" ]; then
    BUILD=$PACKAGE_BUILD_DIR
    cache="$BUILD/CMakeCache.txt"
    [ -f "$cache" ] || { echo "package.sh: $BUILD no es una carpeta de compilación" >&2; exit 2; }
    valor() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
    for opcion in CENDRAL_SANITIZE CENDRAL_FUZZ; do
        case "$(valor $opcion | tr '[:lower:]' '[:upper:]')" in
            ON|TRUE|YES|Y|1) echo "package.sh: $BUILD se configuró con $opcion" >&2; exit 2 ;;
        esac
    done
    # Left empty, the type is the project's default, RelWithDebInfo.
    tipo=$(valor CMAKE_BUILD_TYPE)
    case "${tipo:-RelWithDebInfo}" in
        Release|RelWithDebInfo|MinSizeRel) ;;
        *) echo "package.sh: $BUILD es una compilación $tipo, no optimizada" >&2; exit 2 ;;
    esac
    cmake -S . -B "$BUILD" >/dev/null
else
    BUILD=build-pkg
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCENDRAL_TESTS=OFF -DCENDRAL_SANITIZE=OFF \
        "${LAUNCHER[@]}" >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)"

rm -rf "$BUILD/paquetes"
(cd "$BUILD" && cpack -G DEB >/dev/null)
mkdir -p dist
rm -f dist/*.deb
cp "$BUILD"/paquetes/*.deb dist/
ls -1 dist/*.deb
