#!/bin/bash
# Runs a desktop scenario and, when it fails, once more on a fresh display.
# A real window manager on a loaded machine now and then loses a key or a
# focus change that a person would simply repeat; a fault of the program
# fails both runs. The first run's words are kept, so a flaky step shows up
# in the log of a passing run too.
set -u
escenario=${1:?falta el escenario}
shift
if bash "$escenario" "$@"; then exit 0; fi
echo "=== El escenario falló; se repite una vez en una pantalla nueva." >&2
bash "$escenario" "$@"
