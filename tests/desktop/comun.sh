#!/bin/bash
# What the desktop scenarios share: a display of their own with a real window
# manager (Xvfb + openbox), the program on a demo database, waiting for
# windows by title, and the words left behind when a step fails.
#
# A scenario sources this file after setting ESCENARIO (its name, used for
# the screenshot left on failure, ESCENARIO-falla.png in the current folder)
# and reading CENDRAL and CLI (the two programs). Everything it starts is
# ended when the script exits.

: "${ESCENARIO:?falta el nombre del escenario}"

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
    [ -n "${DISPLAY:-}" ] && import -window root "$PWD/$ESCENARIO-falla.png" 2>/dev/null &&
        echo "Captura de la pantalla: $PWD/$ESCENARIO-falla.png" >&2
}

falla() {
    echo "FALLA: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "Ventana activa: $(xdotool getactivewindow getwindowname 2>&1)" >&2
        echo "Foco del teclado: $(xdotool getwindowfocus 2>&1) $(xdotool getwindowfocus getwindowname 2>&1)" >&2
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

# Each step is told with the seconds since the scenario began, so a slow
# step shows in the log.
inicio_escenario=$(date +%s%N)
paso() { echo "== [$(( ($(date +%s%N) - inicio_escenario) / 1000000 )) ms] $*"; }

# Runs "$@" every 0.2 s until it succeeds; false after $1 seconds.
esperar() {
    local limite=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -ge "$limite" ] && return 1
        sleep 0.2
    done
}

# ---------------- windows ----------------

# The visible windows whose title matches, one id a line.
ventanas() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
hay_ventana() { [ -n "$(ventanas "$1")" ]; }
no_hay_ventana() { ! hay_ventana "$1"; }
cuantas() { ventanas "$1" | grep -c .; }
# The first visible window whose title matches, after waiting $2 seconds at
# most for it; the failure names $3.
esperar_ventana() {
    esperar "$2" hay_ventana "$1" || falla "no apareció $3"
    ventanas "$1" | head -n 1
}

# True while no window with that title shows up for $2 seconds.
nunca_aparece() {
    local limite=$(($(date +%s%N) + $2 * 1000000000))
    while [ "$(date +%s%N)" -lt "$limite" ]; do
        hay_ventana "$1" && return 1
        sleep 0.2
    done
}

activa_es() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
titulo_activa() { xdotool getactivewindow getwindowname 2>/dev/null; }
activa_se_llama() { [[ "$(titulo_activa)" =~ $1 ]]; }

activar() {
    xdotool windowactivate "$1" 2>/dev/null
    esperar 10 activa_es "$1" || falla "la ventana $1 no recibió el foco"
}

# Makes the window active unless it already is.
a_la_ventana() { activa_es "$1" || activar "$1"; }

# Keys to the active window, a little apart as a person types them.
teclas() { xdotool key --delay 150 "$@"; }
escribir() { xdotool type --delay 60 "$1"; }
# A click at x y inside the window $1.
clic() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The window's size, WIDTHxHEIGHT, and its place, X,Y, on the screen.
geometria() { xdotool getwindowgeometry "$1" 2>/dev/null; }

# ---------------- the database through the headless tool ----------------

# The codes of the exchanges cendral-cli lists (the database as it is now).
listados() { "$CLI" --db "$trabajo/demo.db" listar 2>/dev/null | cut -f2 | tail -n +2; }
listado() { listados | grep -qx "$1"; }
no_listado() {
    local codigos
    codigos=$(listados) || return 1
    [ -n "$codigos" ] && ! grep -qx "$1" <<<"$codigos"
}

# ---------------- the display and the window manager ----------------

# A display number nobody uses: no lock file here, and no server answering
# on it (another session's server may hold its abstract socket).
iniciar_xvfb() {
    local tamano=$1 n
    pantalla=
    for _ in $(seq 1 20); do
        n=$((200 + RANDOM % 700))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        xdpyinfo -display ":$n" >/dev/null 2>&1 && continue
        Xvfb ":$n" -screen 0 "${tamano}x24" -nolisten tcp >"$trabajo/xvfb.log" 2>&1 &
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

# iniciar_escritorio [WIDTHxHEIGHT]: a display of that size (1366x768 if not
# told) with openbox on it; DISPLAY names it afterwards.
# On a loaded machine openbox has been seen to miss a display that had just
# answered: a fresh display and window manager are tried, three times at most.
iniciar_escritorio() {
    local tamano=${1:-1366x768} intento escritorio=
    paso "Xvfb ($tamano) y openbox"
    for intento in 1 2 3; do
        iniciar_xvfb "$tamano" || falla "Xvfb no arrancó"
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
}

# ---------------- the program ----------------

TITULO_VENTANA='^Control de Transmisi.+n y Recepci.+n de Informaci.+n Contable$'

# The demo database in the work folder, with the settings folder beside it.
preparar_demo() {
    paso "base demo"
    "$CLI" demo "$trabajo/demo.db" >"$trabajo/demo.log" 2>&1 || falla "cendral-cli demo falló"
    listado 1003 || falla "la base demo no lista la transmisión 1003"
    mkdir -m 700 -p "$trabajo/home" "$trabajo/xdg"
    export CENDRAL_HOME="$trabajo/home" XDG_RUNTIME_DIR="$trabajo/xdg" QT_QPA_PLATFORM=xcb
}

# iniciar_programa [ARGUMENT]: cendral on the demo database (or with the
# argument given), its output in cendral.log; `programa` is its process.
iniciar_programa() {
    local argumento=${1-"@Server=sqlite;@DbName=$trabajo/demo.db;@Usuario=admin;"}
    paso "programa"
    "$CENDRAL" "$argumento" >"$trabajo/cendral.log" 2>&1 &
    programa=$!
    procesos+=("$programa")
}

# The main window shown and active; `principal` is its id.
esperar_principal() {
    esperar 90 hay_ventana "$TITULO_VENTANA" || falla "la ventana principal no apareció"
    principal=$(ventanas "$TITULO_VENTANA" | head -n 1)
    activar "$principal"
}

# Ended: gone, or a zombie waiting for this script to collect its status.
programa_termino() {
    local estado
    estado=$(ps -o stat= -p "$programa" 2>/dev/null) || return 0
    [[ "$estado" == Z* ]]
}

# Waits for the program to end and fails unless it ended well.
esperar_fin_programa() {
    local estado
    esperar 60 programa_termino || falla "$1"
    wait "$programa"
    estado=$?
    [ "$estado" = 0 ] || falla "el programa terminó con estado $estado"
}
