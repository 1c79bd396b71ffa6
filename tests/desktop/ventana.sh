#!/bin/bash
# The main window under a real window manager (Xvfb + openbox), driven with
# xdotool as an operator drives it:
#   - F9 loads the list; moving to reception 5002 (counts differ) warns once;
#   - after "Aceptar" the window gets its focus back and the warning does not
#     come again, nor when the window is re-activated from another one;
#   - BORRAR on transmission 1003, answered Yes, annuls it and the window's
#     list is loaded again: its fourth row is now reception 5002, which warns
#     once and is deleted in turn; after the progress window closes the
#     window is active again without being activated from here.
# What the operator sees is read from the windows' titles and the database
# (through cendral-cli listar). When the display or the window manager cannot
# start, the test fails.
#
# Usage: ventana.sh CENDRAL CENDRAL_CLI
# On failure a screenshot of the screen is left in the current folder as
# ventana-falla.png.
set -u

CENDRAL=${1:?falta el programa cendral}
CLI=${2:?falta el programa cendral-cli}

TITULO_VENTANA='^Control de Transmisi.+n y Recepci.+n de Informaci.+n Contable$'
TITULO_AVISO='^Aviso al Usuario$'
TITULO_CONFIRMACION='^ATENCI.+N$'
TITULO_PROGRESO='^Anulando Transmision'

# Only the display started here: never the one the test was run from.
unset DISPLAY
trabajo=$(mktemp -d)
procesos=()
programa=

terminar() {
    local p
    for p in "${procesos[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT

captura() {
    [ -n "${DISPLAY:-}" ] && import -window root "$PWD/ventana-falla.png" 2>/dev/null &&
        echo "Captura de la pantalla: $PWD/ventana-falla.png" >&2
}

falla() {
    echo "FALLA: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "Ventana activa: $(xdotool getactivewindow getwindowname 2>&1)" >&2
        echo "Ventanas visibles:" >&2
        xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do
            echo "  $id $(xdotool getwindowname "$id" 2>/dev/null)" >&2
        done
    fi
    captura
    for log in "$trabajo"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

paso() { echo "== $*"; }

# Runs "$@" every 0.2 s until it succeeds; false after $1 seconds.
esperar() {
    local limite=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -ge "$limite" ] && return 1
        sleep 0.2
    done
}

# The visible windows whose title matches, one id a line.
ventanas() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
hay_ventana() { [ -n "$(ventanas "$1")" ]; }
no_hay_ventana() { ! hay_ventana "$1"; }
cuantas() { ventanas "$1" | grep -c .; }

# True while no window with that title shows up for $2 seconds.
nunca_aparece() {
    local limite=$(($(date +%s%N) + $2 * 1000000000))
    while [ "$(date +%s%N)" -lt "$limite" ]; do
        hay_ventana "$1" && return 1
        sleep 0.2
    done
}

activa_es() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

activar() {
    xdotool windowactivate "$1" 2>/dev/null
    esperar 10 activa_es "$1" || falla "la ventana $1 no recibió el foco"
}

# The codes of the exchanges cendral-cli lists (the database as it is now).
listados() { "$CLI" --db "$trabajo/demo.db" listar 2>/dev/null | cut -f2 | tail -n +2; }
no_listado() {
    local codigos
    codigos=$(listados) || return 1
    [ -n "$codigos" ] && ! grep -qx "$1" <<<"$codigos"
}

# ---------------- the display and the window manager ----------------

paso "Xvfb y openbox"
# A display number nobody uses: no lock file here, and no server answering
# on it (another session's server may hold its abstract socket).
iniciar_xvfb() {
    pantalla=
    for _ in $(seq 1 20); do
        n=$((200 + RANDOM % 700))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        xdpyinfo -display ":$n" >/dev/null 2>&1 && continue
        Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >"$trabajo/xvfb.log" 2>&1 &
        xvfb=$!
        vivo_o_listo() { ! kill -0 "$xvfb" 2>/dev/null || xdpyinfo -display ":$n" >/dev/null 2>&1; }
        esperar 60 vivo_o_listo
        if kill -0 "$xvfb" 2>/dev/null && ! grep -q "already running" "$trabajo/xvfb.log" &&
            xdpyinfo -display ":$n" >/dev/null 2>&1; then
            procesos+=("$xvfb")
            pantalla=":$n"
            return 0
        fi
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    return 1
}

gestor_listo() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
gestor_vivo_o_listo() { ! kill -0 "$gestor" 2>/dev/null || gestor_listo; }

# On a loaded machine openbox has been seen to miss a display that had just
# answered: a fresh display and window manager are tried, three times at most.
escritorio=
for intento in 1 2 3; do
    iniciar_xvfb || falla "Xvfb no arrancó"
    export DISPLAY=$pantalla
    openbox --sm-disable >"$trabajo/openbox.log" 2>&1 &
    gestor=$!
    procesos+=("$gestor")
    esperar 60 gestor_vivo_o_listo
    if gestor_listo; then
        escritorio=$DISPLAY
        break
    fi
    echo "openbox no arrancó en $DISPLAY (intento $intento): $(tr '\n' ' ' <"$trabajo/openbox.log")" >&2
    kill "$gestor" "$xvfb" 2>/dev/null
    wait "$gestor" "$xvfb" 2>/dev/null
    unset DISPLAY
done
[ -n "$escritorio" ] || falla "openbox no arrancó"

# ---------------- the program on a demo database ----------------

paso "base demo y programa"
"$CLI" demo "$trabajo/demo.db" >"$trabajo/demo.log" 2>&1 || falla "cendral-cli demo falló"
listados | grep -qx 1003 || falla "la base demo no lista la transmisión 1003"

mkdir -m 700 "$trabajo/home" "$trabajo/xdg"
export CENDRAL_HOME="$trabajo/home" XDG_RUNTIME_DIR="$trabajo/xdg" QT_QPA_PLATFORM=xcb
"$CENDRAL" "@Server=sqlite;@DbName=$trabajo/demo.db;@Usuario=admin;" >"$trabajo/cendral.log" 2>&1 &
programa=$!
procesos+=("$programa")
esperar 90 hay_ventana "$TITULO_VENTANA" || falla "la ventana principal no apareció"
principal=$(ventanas "$TITULO_VENTANA" | head -n 1)
activar "$principal"

# ---------------- the reception's warning, once ----------------

paso "F9 y la recepción 5002"
xdotool key F9
# The list loads in one go; the keys that walk it come after.
sleep 2
# 1001, 5001, 1002, 1003, 5002: four rows down.
xdotool key --delay 300 Down Down Down Down
esperar 30 hay_ventana "$TITULO_AVISO" || falla "la recepción 5002 no avisó sus diferencias"
sleep 1
[ "$(cuantas "$TITULO_AVISO")" = 1 ] || falla "el aviso se mostró $(cuantas "$TITULO_AVISO") veces"
aviso=$(ventanas "$TITULO_AVISO" | head -n 1)
activa_es "$aviso" || activar "$aviso"

paso "Aceptar"
xdotool key Return
esperar 15 no_hay_ventana "$TITULO_AVISO" || falla "el aviso no se cerró con Enter"
esperar 10 activa_es "$principal" || activar "$principal"
nunca_aparece "$TITULO_AVISO" 4 || falla "el aviso volvió al recuperar la ventana el foco"

paso "otra ventana y vuelta"
xmessage -name otra -title "Otra ventana" "Otra ventana" >/dev/null 2>&1 &
procesos+=($!)
esperar 15 hay_ventana '^Otra ventana$' || falla "no apareció la otra ventana"
otra=$(ventanas '^Otra ventana$' | head -n 1)
for vuelta in 1 2; do
    activar "$otra"
    activar "$principal"
    nunca_aparece "$TITULO_AVISO" 3 || falla "el aviso volvió al reactivar la ventana (vuelta $vuelta)"
done

# ---------------- deleting, and the list loaded again ----------------

paso "BORRAR la transmisión 1003"
xdotool key Up
sleep 1
xdotool key F4
esperar 30 hay_ventana "$TITULO_CONFIRMACION" || falla "BORRAR no pidió confirmación"
confirmacion=$(ventanas "$TITULO_CONFIRMACION" | head -n 1)
activa_es "$confirmacion" || activar "$confirmacion"
# "No" is the default button: one step back to "Sí".
xdotool key shift+Tab space
esperar 60 no_listado 1003 || falla "la transmisión 1003 sigue en la base después de eliminarla"
esperar 15 no_hay_ventana "$TITULO_CONFIRMACION" || falla "la confirmación no se cerró"
esperar 30 no_hay_ventana "$TITULO_PROGRESO" || falla "la ventana de progreso no se cerró"
# The window worked in is active again by itself once the progress window
# closes.
esperar 10 activa_es "$principal" || falla "la ventana principal no recuperó el foco al cerrarse el progreso"
nunca_aparece "$TITULO_AVISO" 2 || falla "un aviso apareció después de eliminar"
# Which of its widgets has the keyboard then is not settled under openbox on
# every run: a click on the toolbar's empty end, as the operator would give.
xdotool mousemove --window "$principal" 1000 40 click 1
sleep 1

paso "la lista de la ventana, cargada de nuevo, desde el teclado"
# Loaded again the list reads 1001, 5001, 1002, 5002: the fourth row is the
# reception that warns. The old list would still have 1003 there.
xdotool key Home
sleep 1
xdotool key --delay 300 Down Down Down
esperar 30 hay_ventana "$TITULO_AVISO" ||
    falla "la cuarta fila no es la recepción 5002: la lista de la ventana no se volvió a cargar"
aviso=$(ventanas "$TITULO_AVISO" | head -n 1)
activa_es "$aviso" || activar "$aviso"
xdotool key Return
esperar 15 no_hay_ventana "$TITULO_AVISO" || falla "el aviso no se cerró con Enter"
esperar 10 activa_es "$principal" || activar "$principal"
nunca_aparece "$TITULO_AVISO" 3 || falla "el aviso volvió al recuperar la ventana el foco"

paso "BORRAR la recepción 5002"
xdotool key F4
esperar 30 hay_ventana "$TITULO_CONFIRMACION" || falla "BORRAR no pidió confirmación para la recepción"
confirmacion=$(ventanas "$TITULO_CONFIRMACION" | head -n 1)
activa_es "$confirmacion" || activar "$confirmacion"
xdotool key shift+Tab space
esperar 60 no_listado 5002 || falla "la recepción 5002 sigue en la base después de eliminarla"
esperar 15 no_hay_ventana "$TITULO_CONFIRMACION" || falla "la confirmación no se cerró"
listados | grep -qx 1001 || falla "la transmisión 1001 ya no está en la lista"

# ---------------- closing ----------------

paso "CERRAR"
esperar 10 activa_es "$principal" || activar "$principal"
xdotool key F12
# Ended: gone, or a zombie waiting for this script to collect its status.
programa_termino() {
    local estado
    estado=$(ps -o stat= -p "$programa" 2>/dev/null) || return 0
    [[ "$estado" == Z* ]]
}
esperar 60 programa_termino || falla "CERRAR no terminó el programa"
wait "$programa"
estado=$?
[ "$estado" = 0 ] || falla "el programa terminó con estado $estado"
echo "Bien."
