#!/usr/bin/env bash
# On the PostgreSQL server the annulment sends its statements in batches. A
# record whose update the server refuses (a trigger here) takes its batch
# with it; the batch is sent again statement by statement, so that only that
# record keeps the number, the operator is told which table and why, and the
# transmission is not marked. Once the cause is gone, running it again
# finishes it, and every table ends as a whole run leaves it on SQLite.
# Runs under scripts/pg-test.sh.
#
#   tests/pg/anulacion-lote.sh CENDRAL-CLI
set -uo pipefail

GUION=anulacion-lote
source "$(dirname "$0")/comun.sh" "$@"

"$CLI" demo "$dir/demo.db" 2>/dev/null || { echo "no se creó la demo en archivo" >&2; exit 1; }
"$CLI" demo --parametros "$PG" 2>"$dir/demo.err" || { cat "$dir/demo.err" >&2; exit 1; }

# The record in the middle of the transmission's MV_ASIENTOS is refused.
enviados=$(psql -qAt -c 'SELECT COUNT(*) FROM "MV_ASIENTOS" WHERE "TRANSMISION" = 1003')
[ "${enviados:-0}" -ge 3 ] || { echo "la demo no tiene registros bastantes de la transmisión 1003 ($enviados)" >&2; exit 1; }
psql -qAt -v ON_ERROR_STOP=1 >/dev/null <<SQL || { echo "no se creó el disparador" >&2; exit 1; }
CREATE TABLE rechazado AS SELECT ctid::text AS fila FROM "MV_ASIENTOS" WHERE "TRANSMISION" = 1003
  ORDER BY ctid OFFSET $((enviados / 2)) LIMIT 1;
CREATE FUNCTION rechazar() RETURNS trigger LANGUAGE plpgsql AS \$\$
BEGIN
  IF OLD.ctid::text = (SELECT fila FROM rechazado) THEN RAISE EXCEPTION 'registro rechazado por la prueba'; END IF;
  RETURN NEW;
END \$\$;
CREATE TRIGGER rechazar BEFORE UPDATE ON "MV_ASIENTOS" FOR EACH ROW EXECUTE FUNCTION rechazar();
SQL

"$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >"$dir/primera.out" 2>"$dir/primera.err"
estado=$?
[ "$estado" -ne 0 ] || falla "la anulación con un registro rechazado terminó con estado 0"
[ "$estado" -lt 128 ] || falla "la anulación murió con la señal $((estado - 128))"
grep -q "MV_ASIENTOS" "$dir/primera.err" || falla "el aviso no nombra la tabla: $(tail -3 "$dir/primera.err")"
grep -q "registro rechazado por la prueba" "$dir/primera.err" || falla "el aviso no da el motivo del servidor: $(tail -3 "$dir/primera.err")"
quedan=$(psql -qAt -c 'SELECT COUNT(*) FROM "MV_ASIENTOS" WHERE "TRANSMISION" = 1003')
[ "$quedan" = 1 ] || falla "MV_ASIENTOS conserva $quedan registros con el número (debía conservar solo el rechazado)"
otras=$(psql -qAt -c 'SELECT COUNT(*) FROM "V_MV_STOCK" WHERE "TRANSMISION" = 1003')
[ "$otras" = 0 ] || falla "V_MV_STOCK conserva $otras registros con el número"
"$CLI" --parametros "$PG" listar >"$dir/lista.out" 2>/dev/null
grep -q "^Transmisión	1003	" "$dir/lista.out" || falla "la transmisión quedó marcada anulada con un registro sin volver a 0"

# The cause gone, running it again finishes the annulment.
psql -qAt -c 'DROP TRIGGER rechazar ON "MV_ASIENTOS"' >/dev/null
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
  echo "anulacion-lote: $fallos fallos" >&2
  exit 1
fi
echo "anulacion-lote: solo el registro rechazado conservó el número, avisado y sin marcar; terminada al repetirla"
