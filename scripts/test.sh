#!/usr/bin/env bash
# Installs what is missing, builds the default configuration (so a break that
# only shows without the sanitizers is caught), builds the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs them; then the
# short fuzzing and the packages (see the end).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/ccache.sh

PLAIN=${PLAIN_BUILD_DIR:-build-plain}
cmake -S . -B "$PLAIN" -DCENDRAL_TESTS=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$PLAIN" -j"$(nproc)"

BUILD=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCENDRAL_SANITIZE=ON -DCENDRAL_TESTS=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" "$@")

# With no test named, also the short fuzzing from a fixed seed, and the
# packages built from the default configuration, checked and tried installed.
if [ $# -eq 0 ]; then
  bash scripts/fuzz.sh --ci
  PACKAGE_BUILD_DIR="$PLAIN" bash scripts/package.sh
  bash scripts/install-test.sh
fi
