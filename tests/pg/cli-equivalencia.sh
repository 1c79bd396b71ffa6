#!/usr/bin/env bash
# The headless tool on the PostgreSQL server gives what it gives on the SQLite
# demo file: the same demo written to both, then the list, a detail with its
# check, grid pages with search and order, an export, the annulment of a
# transmission and the deletion of a reception, compared output by output.
# Runs under scripts/pg-test.sh (CENDRAL_PG_PARAMETROS names the server).
#
#   tests/pg/cli-equivalencia.sh CENDRAL-CLI
set -uo pipefail

GUION=cli-equivalencia
source "$(dirname "$0")/comun.sh" "$@"

"$CLI" demo "$dir/demo.db" 2>"$dir/demo-sqlite.err" || falla "demo en archivo: $(cat "$dir/demo-sqlite.err")"
"$CLI" demo --parametros "$PG" 2>"$dir/demo-pg.err" || falla "demo en PostgreSQL: $(cat "$dir/demo-pg.err")"
grep -q "Base de demostración creada" "$dir/demo-pg.err" || falla "demo en PostgreSQL sin resumen"

# A base with tables is refused without --reemplazar, and rewritten with it.
if "$CLI" demo --parametros "$PG" 2>"$dir/otra.err"; then falla "demo sobre una base con tablas"; fi
grep -q -- "--reemplazar" "$dir/otra.err" || falla "demo repetido sin explicar --reemplazar: $(cat "$dir/otra.err")"

# Runs the same command on both bases; the outputs and statuses must match.
igual() {
  local nombre=$1
  shift
  local es ep
  "$CLI" --db "$dir/demo.db" "$@" >"$dir/$nombre.sqlite.out" 2>"$dir/$nombre.sqlite.err"
  es=$?
  "$CLI" --parametros "$PG" "$@" >"$dir/$nombre.pg.out" 2>"$dir/$nombre.pg.err"
  ep=$?
  if [ "$es" != "$ep" ]; then
    falla "$nombre: estado $es en SQLite, $ep en PostgreSQL"
    sed 's/^/  pg: /' "$dir/$nombre.pg.err" | head -5 >&2
  fi
  if ! diff -u "$dir/$nombre.sqlite.out" "$dir/$nombre.pg.out" >"$dir/$nombre.diff"; then
    falla "$nombre: la salida difiere"
    head -20 "$dir/$nombre.diff" >&2
  fi
  case "$1" in
  eliminar) ;;  # tells what it did on standard error only
  *) [ -s "$dir/$nombre.sqlite.out" ] || [ "$es" != 0 ] || falla "$nombre: salida vacía" ;;
  esac
}

igual listar listar
igual listar-fecha listar --fecha 03/03/2026
igual detalle-t detalle 1003
igual detalle-r detalle 5002
igual grilla grilla "SELECT * FROM MV_TRANSMISIONESLOG" --pagina 2 --tamano 7
igual grilla-orden grilla "SELECT * FROM MV_TRANSMISIONESLOG" --orden Tabla --desc --tamano 9
igual grilla-buscar grilla "SELECT * FROM MV_TRANSMISIONESLOG" --buscar mv_asientos --campo Tabla
igual exportar exportar "SELECT * FROM MV_TRANSMISIONESLOG WHERE NRO=1001" "$dir/x.xlsx"
igual anular eliminar 1003 --tipo T --si
igual tras-anular listar
grep -q "^Transmisión	1003	" "$dir/listar.pg.out" || falla "la transmisión 1003 no estaba en la lista"
if grep -q "^Transmisión	1003	" "$dir/tras-anular.pg.out"; then falla "la transmisión anulada sigue en la lista"; fi
igual registros grilla "SELECT * FROM MV_ASIENTOS" --tamano 500
igual recepcion eliminar 5001 --si
igual tras-recepcion listar

if [ "$fallos" -ne 0 ]; then
  echo "cli-equivalencia: $fallos diferencias" >&2
  exit 1
fi
echo "cli-equivalencia: las mismas salidas en SQLite y en PostgreSQL"
