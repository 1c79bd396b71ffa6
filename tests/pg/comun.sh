#!/bin/bash
# What the PostgreSQL scenarios share: the headless tool named by their first
# argument, the throwaway server scripts/pg-test.sh started for them
# (CENDRAL_PG_PARAMETROS), a work folder and home of their own, and the count
# of failed checks.
#
# A scenario sets GUION (its name, for the messages) and sources this file
# with its own arguments. A process it records in `bloqueo` is ended at exit.

: "${GUION:?falta el nombre del guion}"
CLI=${1:?uso: $0 CENDRAL-CLI}
if [ -z "${CENDRAL_PG_PARAMETROS:-}" ]; then
  echo "$GUION: no hay servidor PostgreSQL; ejecútelo con scripts/pg-test.sh" >&2
  exit 1
fi
PG=$CENDRAL_PG_PARAMETROS
dir=$(mktemp -d)
export CENDRAL_HOME="$dir/home"
mkdir -p "$CENDRAL_HOME"
bloqueo=
trap '[ -n "$bloqueo" ] && kill "$bloqueo" 2>/dev/null; rm -rf "$dir"' EXIT
fallos=0
falla() {
  echo "FALLA: $*" >&2
  fallos=$((fallos + 1))
}
