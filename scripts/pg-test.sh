#!/usr/bin/env bash
# Runs a command against a throwaway PostgreSQL cluster and removes the cluster
# afterwards, whatever the command's outcome. The command finds the server in
# PGHOST, PGPORT, PGUSER, PGPASSWORD and PGDATABASE (pg_virtualenv sets them),
# and in CENDRAL_PG_PARAMETROS as the program's own parameter string.
# Exits with the command's status; with status 1 when the server cannot start,
# so that a test run under it fails instead of passing unseen.
#
#   bash scripts/pg-test.sh COMMAND [ARGS...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "uso: $0 ORDEN [ARGUMENTOS...]" >&2
  exit 2
fi
if ! command -v pg_virtualenv >/dev/null 2>&1; then
  echo "pg-test: falta pg_virtualenv (paquete postgresql-common); ejecute scripts/setup-debian.sh" >&2
  exit 1
fi
if ! odbcinst -q -d 2>/dev/null | grep -qi "postgresql"; then
  echo "pg-test: falta el controlador ODBC de PostgreSQL (paquete odbc-postgresql)" >&2
  exit 1
fi

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
if [ -z "${PGPORT:-}" ] || ! psql -qAtc "SELECT 1" >/dev/null; then
  echo "pg-test: el servidor PostgreSQL temporal no responde" >&2
  exit 1
fi
export CENDRAL_PG_PARAMETROS="@Server=pg:${PGHOST:-localhost}:${PGPORT};@DbName=${PGDATABASE};@Usuario=${PGUSER};@Password=${PGPASSWORD:-}"
exec "$@"
INNER

# -t keeps the cluster in a temporary folder even as root, so that several
# runs at once do not meet; fsync off: nothing here must outlive the run.
status=0
pg_virtualenv -t -o "fsync=off" -o "max_connections=40" bash "$inner" "$@" || status=$?
exit "$status"
