#!/bin/bash
# Starting without parameters, under a real window manager (Xvfb + openbox),
# driven with xdotool as an operator drives it:
#   - "Control de Acceso" comes up; the operator picks "SQLite (archivo
#     local)" and names a file that is not there: the failure's question
#     comes up and the file is not created;
#   - "Sí" shows the dialog again with the local choice kept; the demo
#     database's file opens the main window;
#   - F5 in the date field opens the calendar and Escape closes it, leaving
#     the window active;
#   - F12 (Cerrar) ends the program well.
#
# Usage: acceso.sh CENDRAL CENDRAL_CLI
# On failure a screenshot of the screen is left in the current folder as
# acceso-falla.png.
set -u

CENDRAL=${1:?falta el programa cendral}
CLI=${2:?falta el programa cendral-cli}

ESCENARIO=acceso
# shellcheck source=comun.sh
source "$(dirname "$0")/comun.sh"

TITULO_ACCESO='^Control de Acceso$'
TITULO_ERROR='Error de Conexion a Base de Datos'
TITULO_FECHA='^Fecha$'

iniciar_escritorio
preparar_demo
iniciar_programa ""

paso "Control de Acceso: un archivo que no está"
acceso=$(esperar_ventana "$TITULO_ACCESO" 90 "el diálogo Control de Acceso")
a_la_ventana "$acceso"
# "&Base de Datos", then the user, then the platform list two fields on.
xdotool key alt+b ctrl+a
escribir "$trabajo/no-esta.db"
xdotool key alt+u ctrl+a
escribir admin
teclas Tab Tab End
xdotool key Return
error=$(esperar_ventana "$TITULO_ERROR" 30 "la pregunta del error de conexión")
a_la_ventana "$error"
[ -e "$trabajo/no-esta.db" ] && falla "el archivo que faltaba se creó"

paso "Sí: el diálogo otra vez, con el archivo de la base demo"
# "Sí" is the first button and the default.
xdotool key Return
acceso=$(esperar_ventana "$TITULO_ACCESO" 30 "el diálogo Control de Acceso al reintentar")
a_la_ventana "$acceso"
xdotool key alt+b ctrl+a
escribir "$trabajo/demo.db"
xdotool key Return
esperar_principal

paso "F5 en la fecha: el calendario, y Escape"
teclas F5
calendario=$(esperar_ventana "$TITULO_FECHA" 30 "el calendario")
a_la_ventana "$calendario"
xdotool key Escape
esperar 15 no_hay_ventana "$TITULO_FECHA" || falla "Escape no cerró el calendario"
esperar 10 activa_es "$principal" || falla "la ventana principal no recuperó el foco al cerrar el calendario"

paso "F12, Cerrar"
teclas F12
esperar_fin_programa "Cerrar no terminó el programa"
echo "Bien."
