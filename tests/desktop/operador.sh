#!/bin/bash
# The operator's daily round under a real window manager (Xvfb + openbox),
# driven with xdotool as an operator drives it:
#   - transmission 1003's detail: 10 rows a page typed in "Registros:",
#     Page Down and Page Up on the grid, a search with Ctrl+F; after each step
#     the page is exported (Ctrl+Shift+E) and the workbook holds what
#     cendral-cli grilla gives for the same page;
#   - BORRAR on 1003, answered Yes, then "Detener" in the progress window: a
#     message says the annulment stopped, the transmission stays listed and
#     unmarked, the records already reset stay at 0 and the tables after the
#     one stopped keep the number;
#   - F12 ends the program well;
#   - the lookup (cendral --consulta) opens and Escape cancels it: nothing
#     chosen, status 1; opened again, Enter returns the account of its row.
# The export's "open" is a stand-in for xdg-open that writes down the file it
# was given, so no viewer is needed.
#
# Usage: operador.sh CENDRAL CENDRAL_CLI
# On failure a screenshot of the screen is left in the current folder as
# operador-falla.png.
set -u

CENDRAL=${1:?falta el programa cendral}
CLI=${2:?falta el programa cendral-cli}

ESCENARIO=operador
# shellcheck source=comun.sh
source "$(dirname "$0")/comun.sh"

TITULO_AVISO='^Aviso al Usuario$'
TITULO_OPERADOR='^Aviso al Operador$'
TITULO_CONFIRMACION='^ATENCI.+N$'
TITULO_PROGRESO='^Anulando Transmision'
TITULO_CONSULTA='^Consulta'
TITULO_EXPORTACION='^Exportando a Excel$'
DETALLE_1003="SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='1003' AND TIPO='T'"

# openpyxl comes with Debian's python3-openpyxl, for the system's python.
PYTHON=/usr/bin/python3
"$PYTHON" -c 'import openpyxl' 2>/dev/null || falla "falta python3-openpyxl (scripts/setup-debian.sh)"
command -v sqlite3 >/dev/null || falla "falta sqlite3 (scripts/setup-debian.sh)"

# ---------------- the exported pages ----------------

# The desktop's opener, as the program finds it in PATH: it writes down the
# file and opens nothing.
mkdir -p "$trabajo/bin"
cat >"$trabajo/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$trabajo/abiertos.txt"
EOF
chmod +x "$trabajo/bin/xdg-open"
export PATH="$trabajo/bin:$PATH" HOME="$trabajo/home"
touch "$trabajo/abiertos.txt"

exportados() { grep -c . "$trabajo/abiertos.txt"; }
mas_exportados_que() { [ "$(exportados)" -gt "$1" ]; }

# Row number, transmission, table and type of each row of the last workbook.
ultimo_libro() {
    local url
    url=$(tail -n 1 "$trabajo/abiertos.txt")
    "$PYTHON" - "${url#file://}" <<'EOF'
import sys, openpyxl
hoja = openpyxl.load_workbook(sys.argv[1]).active
for fila in hoja.iter_rows(min_row=2, max_col=4, values_only=True):
    print("\t".join("" if v is None else str(v) for v in fila))
EOF
}

# The same columns of the page cendral-cli grilla shows with these options.
pagina_cli() {
    "$CLI" --db "$trabajo/demo.db" grilla "$DETALLE_1003" "$@" 2>/dev/null | tail -n +2 | cut -f1-4
}

# exportar_y_comparar WHAT OPTIONS...: Ctrl+Shift+E, and the workbook is the
# page cendral-cli gives with those options.
exportar_y_comparar() {
    local que=$1 antes esperado obtenido
    shift
    # The operator looks at the page before exporting it.
    sleep 1
    antes=$(exportados)
    # While the grid loads a page it takes no keys: a key pressed then is
    # pressed again, as a person would.
    for _ in 1 2 3; do
        a_la_ventana "$principal"
        xdotool key ctrl+shift+e
        esperar 5 mas_exportados_que "$antes" && break
    done
    mas_exportados_que "$antes" || falla "Ctrl+Shift+E no exportó $que"
    # The keys that follow are the window's once the export's progress is gone.
    esperar 15 no_hay_ventana "$TITULO_EXPORTACION" || falla "la ventana de progreso de la exportación no se cerró"
    esperar 10 activa_es "$principal" || falla "la ventana principal no recuperó el foco después de exportar"
    esperado=$(pagina_cli "$@")
    obtenido=$(ultimo_libro)
    [ -n "$esperado" ] || falla "cendral-cli grilla no dio $que"
    [ "$obtenido" = "$esperado" ] ||
        falla "el libro exportado no es $que:"$'\n'"$obtenido"$'\n'"--- se esperaba:"$'\n'"$esperado"
}

# Ctrl+F goes to the search box; the page size is the next field.
tamano_pagina() {
    teclas ctrl+f Tab ctrl+a
    escribir "$1"
    xdotool key Return
}

# ---------------- a transmission worth stopping ----------------

# How many records of a table carry transmission 1003.
con_1003() { sqlite3 "$trabajo/demo.db" "SELECT COUNT(*) FROM $1 WHERE TRANSMISION = 1003"; }
anulado_1003() { sqlite3 "$trabajo/demo.db" "SELECT COALESCE(ANULADO, 0) FROM MV_TRANSMISIONES WHERE TRANSMISION = 1003 AND TIPO = 'T'"; }

iniciar_escritorio
preparar_demo
paso "la transmisión 1003 con muchos asientos"
# Copies of its entries under other numbers: the annulment of the first
# table then lasts seconds, time enough to stop it.
sqlite3 "$trabajo/demo.db" "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 6000)
    INSERT INTO MV_ASIENTOS SELECT CUENTA, SECUENCIA, TC, SUCURSAL, NUMERO + n * 100000, LETRA, \"NUMERO ASIENTO\",
    MES_OPERATIVO, FECHA, DETALLE, DEBE, HABER, RECEPCION, TRANSMISION FROM MV_ASIENTOS, k WHERE TRANSMISION = 1003" ||
    falla "no se pudieron agregar asientos a la transmisión 1003"
asientos=$(con_1003 MV_ASIENTOS)
stock=$(con_1003 V_MV_STOCK)
[ "$asientos" -gt 100000 ] && [ "$stock" -gt 0 ] || falla "la transmisión 1003 tiene $asientos asientos y $stock de stock"

iniciar_programa
esperar_principal

# ---------------- the detail's grid ----------------

paso "F9 y la transmisión 1003"
xdotool key F9
sleep 2
# 1001, 5001, 1002, 1003: three rows down, no reception with differences.
xdotool key --delay 300 Down Down Down
nunca_aparece "$TITULO_AVISO" 2 || falla "una transmisión avisó diferencias"
exportar_y_comparar "la primera página del detalle de 1003" --pagina 1 --tamano 100

paso "Registros: 10"
tamano_pagina 10
exportar_y_comparar "la primera página de 10 registros" --pagina 1 --tamano 10

paso "Avanzar y retroceder página"
# After the page size the grid has the keyboard.
xdotool key Next
exportar_y_comparar "la segunda página" --pagina 2 --tamano 10
xdotool key Next Next
exportar_y_comparar "la cuarta página" --pagina 4 --tamano 10
xdotool key Prior
exportar_y_comparar "la tercera página, al volver" --pagina 3 --tamano 10

paso "Buscar MV_ASIENTOS"
teclas ctrl+f
escribir MV_ASIENTOS
xdotool key Return
exportar_y_comparar "la búsqueda de MV_ASIENTOS" --pagina 1 --tamano 10 --buscar MV_ASIENTOS

# ---------------- stopping an annulment ----------------

paso "BORRAR la transmisión 1003 y Detener"
a_la_ventana "$principal"
xdotool key F4
confirmacion=$(esperar_ventana "$TITULO_CONFIRMACION" 30 "la confirmación de BORRAR") || exit 1
a_la_ventana "$confirmacion"
# "No" is the default button: one step back to "Sí".
xdotool key shift+Tab space
progreso=$(esperar_ventana "$TITULO_PROGRESO" 30 "la ventana de progreso de la anulación") || exit 1
a_la_ventana "$progreso"
# "Detener" is the progress window's one button.
xdotool key space
operador=$(esperar_ventana "$TITULO_OPERADOR" 60 "el aviso de la anulación detenida") || exit 1
[ "$(anulado_1003)" = 0 ] || falla "la transmisión 1003 se marcó anulada aunque se detuvo"
quedan=$(con_1003 MV_ASIENTOS)
[ "$quedan" -gt 0 ] || falla "Detener no detuvo la anulación: ningún asiento conserva el número 1003"
[ "$(con_1003 V_MV_STOCK)" = "$stock" ] || falla "una tabla posterior a la detenida perdió el número 1003"
a_la_ventana "$operador"
xdotool key Return
esperar 15 no_hay_ventana "$TITULO_OPERADOR" || falla "el aviso de la anulación detenida no se cerró con Enter"
esperar 30 no_hay_ventana "$TITULO_PROGRESO" || falla "la ventana de progreso no se cerró"
listado 1003 || falla "la transmisión detenida ya no está en la lista"

paso "CERRAR"
esperar 10 activa_es "$principal" || activar "$principal"
xdotool key F12
esperar_fin_programa "CERRAR no terminó el programa"
# What the annulment committed before the stop is still there.
[ "$(con_1003 MV_ASIENTOS)" = "$quedan" ] || falla "los asientos vueltos a 0 antes de detener no quedaron así"
[ "$quedan" -lt "$asientos" ] || echo "(la anulación se detuvo antes de su primer asiento)"

# ---------------- the lookup ----------------

# consulta OUTPUT: the lookup of MA_CUENTAS, its output in OUTPUT; `programa` is its process.
consulta() {
    "$CENDRAL" --consulta MA_CUENTAS --campo CODIGO "@Server=sqlite;@DbName=$trabajo/demo.db;@Usuario=admin;" \
        >"$1" 2>"$trabajo/consulta.log" &
    programa=$!
    procesos+=("$programa")
}

paso "la consulta, cancelada"
consulta "$trabajo/cancelada.txt"
dialogo=$(esperar_ventana "$TITULO_CONSULTA" 60 "la consulta") || exit 1
a_la_ventana "$dialogo"
xdotool key Escape
esperar 60 programa_termino || falla "Escape no cerró la consulta"
wait "$programa"
estado=$?
[ "$estado" = 1 ] || falla "la consulta cancelada terminó con estado $estado"
[ -s "$trabajo/cancelada.txt" ] && falla "la consulta cancelada devolvió $(cat "$trabajo/cancelada.txt")"

paso "la consulta, aceptada"
consulta "$trabajo/aceptada.txt"
dialogo=$(esperar_ventana "$TITULO_CONSULTA" 60 "la consulta") || exit 1
a_la_ventana "$dialogo"
xdotool key Return
esperar_fin_programa "Intro no cerró la consulta"
elegido=$(cat "$trabajo/aceptada.txt")
[ -n "$elegido" ] || falla "la consulta aceptada no devolvió nada"
[ "$(sqlite3 "$trabajo/demo.db" "SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '${elegido//\'/}'")" = 1 ] ||
    falla "la consulta devolvió «$elegido», que no es una cuenta"
echo "Bien."
