#!/bin/bash
# The main window at QT_SCALE_FACTOR=2 on a 1366x768 screen under a real
# window manager (Xvfb + openbox): the whole window, title bar included, is
# on the screen (before, its minimum width ran past the right edge and its
# title bar above the top one), the list loads and F12 ends the program well.
#
# Usage: escala.sh CENDRAL CENDRAL_CLI
# On failure a screenshot of the screen is left in the current folder as
# escala-falla.png.
set -u

CENDRAL=${1:?falta el programa cendral}
CLI=${2:?falta el programa cendral-cli}

ESCENARIO=escala
# shellcheck source=comun.sh
source "$(dirname "$0")/comun.sh"

ANCHO=1366
ALTO=768

iniciar_escritorio "${ANCHO}x${ALTO}"
preparar_demo
export QT_SCALE_FACTOR=2
iniciar_programa
esperar_principal

paso "la ventana dentro de la pantalla"
# The window manager's frame: its outer edges, in the screen's pixels.
medida() { xwininfo -id "$principal" -frame | sed -n "s/^ *$1: *//p"; }
borde=$(xprop -id "$principal" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
IFS=, read -r izquierda derecha arriba abajo <<<"${borde:-0,0,0,0}"
x=$(medida "Absolute upper-left X")
y=$(medida "Absolute upper-left Y")
ancho=$(medida Width)
alto=$(medida Height)
echo "ventana en $x,$y, $ancho x $alto; marco $izquierda,$derecha,$arriba,$abajo"
[ "$((x - izquierda))" -ge 0 ] && [ "$((y - arriba))" -ge 0 ] ||
    falla "la ventana empieza fuera de la pantalla ($x,$y con el marco $izquierda,$arriba)"
[ "$((x + ancho + derecha))" -le "$ANCHO" ] || falla "la ventana pasa el borde derecho: $((x + ancho + derecha)) > $ANCHO"
[ "$((y + alto + abajo))" -le "$ALTO" ] || falla "la ventana pasa el borde inferior: $((y + alto + abajo)) > $ALTO"

paso "F9 y F12"
xdotool key F9
sleep 1
nunca_aparece "^Aviso" 1 || falla "la carga de la lista mostró un aviso"
a_la_ventana "$principal"
xdotool key F12
esperar_fin_programa "CERRAR no terminó el programa"
echo "Bien."
