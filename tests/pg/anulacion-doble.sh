#!/usr/bin/env bash
# Two operators annul the same transmission at the same time on the
# PostgreSQL server: neither waits for ever nor shows the engine's raw text,
# and the records end as one whole annulment leaves them on the SQLite demo.
# Runs under scripts/pg-test.sh.
#
#   tests/pg/anulacion-doble.sh CENDRAL-CLI
set -uo pipefail

GUION=anulacion-doble
source "$(dirname "$0")/comun.sh" "$@"

"$CLI" demo "$dir/demo.db" 2>/dev/null || { echo "no se creó la demo en archivo" >&2; exit 1; }
"$CLI" demo --parametros "$PG" 2>"$dir/demo.err" || { cat "$dir/demo.err" >&2; exit 1; }

CENDRAL_ANULACION_GRUPO=3 timeout 300 "$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >/dev/null 2>"$dir/a.err" &
a=$!
CENDRAL_ANULACION_GRUPO=4 timeout 300 "$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >/dev/null 2>"$dir/b.err" &
b=$!
wait "$a"
ea=$?
wait "$b"
eb=$?
for x in "a:$ea" "b:$eb"; do
  quien=${x%%:*}
  estado=${x#*:}
  [ "$estado" -ne 124 ] || falla "el operador $quien esperó sin fin"
  [ "$estado" -le 4 ] || falla "el operador $quien terminó con estado $estado"
  if grep -q "ERROR:\|deadlock\|could not serialize" "$dir/$quien.err"; then
    falla "el operador $quien vio el texto del motor: $(grep -m1 "ERROR:\|deadlock\|could not serialize" "$dir/$quien.err")"
  fi
done

# Whatever one of them could not finish, running it once more does.
"$CLI" --parametros "$PG" listar >"$dir/lista.out" 2>/dev/null
if grep -q "^Transmisión	1003	" "$dir/lista.out"; then
  "$CLI" --parametros "$PG" eliminar 1003 --tipo T --si >/dev/null 2>"$dir/c.err" || falla "la anulación repetida falló: $(tail -2 "$dir/c.err")"
fi
"$CLI" --db "$dir/demo.db" eliminar 1003 --tipo T --si >/dev/null 2>&1
for tabla in MV_ASIENTOS V_MV_CPTE V_MV_STOCK MV_APLICACION; do
  "$CLI" --db "$dir/demo.db" grilla "SELECT * FROM $tabla" --tamano 1000 >"$dir/$tabla.sqlite" 2>/dev/null
  "$CLI" --parametros "$PG" grilla "SELECT * FROM $tabla" --tamano 1000 >"$dir/$tabla.pg" 2>/dev/null
  diff -q "$dir/$tabla.sqlite" "$dir/$tabla.pg" >/dev/null || falla "$tabla difiere de una anulación entera"
done
"$CLI" --db "$dir/demo.db" listar >"$dir/lista.sqlite" 2>/dev/null
"$CLI" --parametros "$PG" listar >"$dir/lista.pg" 2>/dev/null
diff -q "$dir/lista.sqlite" "$dir/lista.pg" >/dev/null || falla "la lista difiere de una anulación entera"

if [ "$fallos" -ne 0 ]; then
  for f in a b; do tr '\r' '\n' <"$dir/$f.err" | grep -v '^\s*$' | tail -3 | sed "s/^/  $f: /" >&2; done
  echo "anulacion-doble: $fallos fallos (estados $ea y $eb)" >&2
  exit 1
fi
echo "anulacion-doble: estados $ea y $eb; el resultado es el de una sola anulación"
for f in a b; do tr '\r' '\n' <"$dir/$f.err" | grep -v '^\s*$' | tail -3 | sed "s/^/  $f: /"; done
