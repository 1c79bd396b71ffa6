#!/usr/bin/env bash
# The connection dropped in the middle of an annulment (pg_terminate_backend)
# on the PostgreSQL server: the operator is told, the groups already committed
# stay, the transmission is not marked annulled, and running the annulment
# again finishes it with the records a whole run gives on the SQLite demo.
# A second session holds a record of a table half-way down the walk, so the
# annulment is surely waiting there when its connection is cut.
# Runs under scripts/pg-test.sh.
#
#   tests/pg/anulacion-cortada.sh CENDRAL-CLI
set -uo pipefail

GUION=anulacion-cortada
source "$(dirname "$0")/comun.sh" "$@"

"$CLI" demo "$dir/demo.db" 2>/dev/null || { echo "no se creó la demo en archivo" >&2; exit 1; }
"$CLI" demo --parametros "$PG" 2>"$dir/demo.err" || { cat "$dir/demo.err" >&2; exit 1; }

# The record a second session holds: V_MV_CPTE comes after MV_ASIENTOS in the walk.
psql -qAt -c 'BEGIN; SELECT 1 FROM "V_MV_CPTE" WHERE "TRANSMISION" = 1003 FOR UPDATE; SELECT pg_sleep(120); COMMIT;' \
  >/dev/null 2>&1 &
bloqueo=$!

CENDRAL_ANULACION_GRUPO=5 "$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >"$dir/corte.out" 2>"$dir/corte.err" &
anulacion=$!

pid=
for _ in $(seq 1 120); do
  pid=$(psql -qAt -c "SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND (query ILIKE 'UPDATE%' OR query ILIKE '%EXECUTE cendral_lote%') LIMIT 1")
  [ -n "$pid" ] && break
  sleep 0.5
done
if [ -z "$pid" ]; then
  falla "la anulación nunca esperó por el registro tomado"
  kill "$anulacion" 2>/dev/null
else
  psql -qAt -c "SELECT pg_terminate_backend($pid)" >/dev/null
fi
wait "$anulacion"
estado=$?
kill "$bloqueo" 2>/dev/null
psql -qAt -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(120)%' AND pid <> pg_backend_pid()" >/dev/null
wait "$bloqueo" 2>/dev/null
bloqueo=

[ "$estado" -ne 0 ] || falla "la anulación cortada terminó con estado 0"
[ "$estado" -lt 128 ] || falla "la anulación cortada murió con la señal $((estado - 128))"
[ -s "$dir/corte.err" ] || falla "la anulación cortada no dijo nada"
grep -q "Se perdió la conexión con el servidor" "$dir/corte.err" || falla "el aviso no habla de la conexión: $(tail -3 "$dir/corte.err")"

# Committed groups stay; the transmission is still listed (not marked).
reseteados=$(psql -qAt -c 'SELECT COUNT(*) FROM "MV_ASIENTOS" WHERE "TRANSMISION" = 0')
antes=$("$CLI" --db "$dir/demo.db" grilla "SELECT COUNT(*) AS N FROM MV_ASIENTOS WHERE TRANSMISION = 0" 2>/dev/null | tail -1 | cut -f2)
[ "$reseteados" -gt "${antes:-0}" ] || falla "no quedó ningún grupo de MV_ASIENTOS confirmado ($reseteados, antes $antes)"
"$CLI" --parametros "$PG" listar >"$dir/lista.out" 2>/dev/null
grep -q "^Transmisión	1003	" "$dir/lista.out" || falla "la transmisión quedó marcada anulada tras el corte"

# Running it again finishes; the records end as a whole run leaves them.
"$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >/dev/null 2>"$dir/otra.err" || falla "la segunda anulación falló: $(tail -3 "$dir/otra.err")"
"$CLI" --db "$dir/demo.db" eliminar 1003 --tipo T --si >/dev/null 2>&1
for tabla in MV_ASIENTOS V_MV_CPTE V_MV_STOCK; do
  "$CLI" --db "$dir/demo.db" grilla "SELECT * FROM $tabla" --tamano 1000 >"$dir/$tabla.sqlite" 2>/dev/null
  "$CLI" --parametros "$PG" grilla "SELECT * FROM $tabla" --tamano 1000 >"$dir/$tabla.pg" 2>/dev/null
  diff -q "$dir/$tabla.sqlite" "$dir/$tabla.pg" >/dev/null || falla "$tabla difiere de una anulación entera"
done
"$CLI" --parametros "$PG" listar >"$dir/lista2.out" 2>/dev/null
if grep -q "^Transmisión	1003	" "$dir/lista2.out"; then falla "la transmisión sigue en la lista tras terminar"; fi

if [ "$fallos" -ne 0 ]; then
  echo "anulacion-cortada: $fallos fallos" >&2
  exit 1
fi
echo "anulacion-cortada: avisado, grupos confirmados, sin marcar, y terminada al repetirla"
tr '\r' '\n' <"$dir/corte.err" | grep -v '^\s*$' | tail -4 | sed 's/^/  aviso: /'
