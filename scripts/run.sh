#!/usr/bin/env bash
# Installs what is missing, builds the program, creates the demo database in
# the program folder when it is absent, and starts the window on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
source scripts/ccache.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCENDRAL_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export CENDRAL_HOME=${CENDRAL_HOME:-$PWD/$BUILD/src/app}
DB="$CENDRAL_HOME/demo.db"
if [ ! -f "$DB" ]; then
  "$BUILD/src/app/cendral-cli" demo "$DB"
fi
if [ -x "$BUILD/src/app/cendral" ]; then
  exec "$BUILD/src/app/cendral" "@Server=sqlite;@DbName=$DB;@Usuario=admin;"
else
  exec "$BUILD/src/app/cendral-cli" --help
fi
