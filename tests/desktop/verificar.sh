#!/bin/bash
# "Verificar recepciones" under a real window manager (Xvfb + openbox),
# driven with xdotool as an operator drives it:
#   - F9 loads the whole list; Ctrl+R checks every reception and opens the
#     result window "Verificar recepciones" with the three that differ
#     (5002, 5003, 5005);
#   - Enter on 5005 (its difference is past the detail's first page) shows it
#     in the main window: its warning appears once, and not again after
#     "Aceptar";
#   - Escape closes the result window and F12 ends the program well.
#
# Usage: verificar.sh CENDRAL CENDRAL_CLI
# On failure a screenshot of the screen is left in the current folder as
# verificar-falla.png.
set -u

CENDRAL=${1:?falta el programa cendral}
CLI=${2:?falta el programa cendral-cli}

ESCENARIO=verificar
# shellcheck source=comun.sh
source "$(dirname "$0")/comun.sh"

TITULO_RESULTADO='^Verificar recepciones$'
TITULO_AVISO='^Aviso al Usuario$'

iniciar_escritorio
preparar_demo
iniciar_programa
esperar_principal

paso "F9: la lista entera"
xdotool key F9
sleep 2
# 1001 comes first: a transmission, no warning.
nunca_aparece "$TITULO_AVISO" 1 || falla "la lista cargada avisó diferencias antes de elegir nada"

paso "Ctrl+R"
a_la_ventana "$principal"
xdotool key ctrl+r
resultado=$(esperar_ventana "$TITULO_RESULTADO" 60 "la ventana «Verificar recepciones»")
[ "$(cuantas "$TITULO_RESULTADO")" = 1 ] || falla "hay $(cuantas "$TITULO_RESULTADO") ventanas de resultado"
esperar 10 activa_es "$resultado" || activar "$resultado"
nunca_aparece "$TITULO_AVISO" 1 || falla "la verificación mostró un aviso por su cuenta"

paso "Intro sobre la recepción 5005"
# 5002, 5003, 5005: the first row is the current one.
teclas Down Down Return
esperar 30 hay_ventana "$TITULO_AVISO" || falla "elegir la recepción 5005 no mostró su aviso"
sleep 1
[ "$(cuantas "$TITULO_AVISO")" = 1 ] || falla "el aviso se mostró $(cuantas "$TITULO_AVISO") veces"
aviso=$(ventanas "$TITULO_AVISO" | head -n 1)
a_la_ventana "$aviso"
xdotool key Return
esperar 15 no_hay_ventana "$TITULO_AVISO" || falla "el aviso no se cerró con Enter"
nunca_aparece "$TITULO_AVISO" 3 || falla "el aviso volvió después de «Aceptar»"
hay_ventana "$TITULO_RESULTADO" || falla "la ventana de resultado se cerró al elegir"

paso "Escape cierra el resultado"
a_la_ventana "$(ventanas "$TITULO_RESULTADO" | head -n 1)"
xdotool key Escape
esperar 15 no_hay_ventana "$TITULO_RESULTADO" || falla "Escape no cerró la ventana de resultado"
# It only read: every exchange is still listed.
for codigo in 1003 5002 5003 5005; do listado "$codigo" || falla "$codigo ya no está en la base"; done

paso "CERRAR"
a_la_ventana "$principal"
xdotool key F12
esperar_fin_programa "CERRAR no terminó el programa"
echo "Bien."
