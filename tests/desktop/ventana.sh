#!/bin/bash
# The main window under a real window manager (Xvfb + openbox), driven with
# xdotool as an operator drives it:
#   - F9 loads the list; moving to reception 5002 (counts differ) warns once;
#   - after "Aceptar" the window gets its focus back and the warning does not
#     come again, nor when the window is re-activated from another one;
#   - BORRAR on transmission 1003, answered Yes, annuls it and the window's
#     list is loaded again: its fourth row is now reception 5002, which warns
#     once and is deleted in turn; after the progress window closes the
#     window is active again and its list takes the keys, without a click.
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

ESCENARIO=ventana
# shellcheck source=comun.sh
source "$(dirname "$0")/comun.sh"

TITULO_AVISO='^Aviso al Usuario$'
TITULO_CONFIRMACION='^ATENCI.+N$'
TITULO_PROGRESO='^Anulando Transmision'

iniciar_escritorio
preparar_demo
iniciar_programa
esperar_principal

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
# The list has the keyboard: no click into the window before the keys.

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
esperar_fin_programa "CERRAR no terminó el programa"
echo "Bien."
