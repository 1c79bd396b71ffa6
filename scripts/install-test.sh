#!/usr/bin/env bash
# Checks the packages scripts/package.sh left in dist/, then installs them and
# tries the installed programs as an operator and an administrator would:
#   - lintian finds no error; the desktop entry and the AppStream metainfo
#     validate;
#   - apt-get installs them with their dependencies;
#   - cendral-cli --help, demo and listar work, and cendral-cli links no
#     graphical library;
#   - cendral shows its window on a demo database under Xvfb and openbox, and
#     closes with CERRAR; without arguments it opens "Control de Acceso";
#   - nothing is written under /usr by running them: their files go to the
#     user's data folder, ~/.local/share/cendral (root included).
# The packages are removed at the end (KEEP_INSTALLED=1 leaves them).
# Must run as root or with sudo; the machine needs what scripts/setup-debian.sh
# installs.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
shopt -s nullglob
debs=(dist/*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "install-test.sh: no hay paquetes en dist/ (bash scripts/package.sh)" >&2; exit 2; }

trabajo=$(mktemp -d)
instalado=0
terminar() {
    if [ "$instalado" = 1 ] && [ "${KEEP_INSTALLED:-0}" != 1 ]; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq cendral cendral-cli >/dev/null
    fi
    rm -rf "$trabajo"
}
trap terminar EXIT
falla() { echo "FALLA: $*" >&2; exit 1; }
paso() { echo "== $*"; }

# ---------------- the packages themselves ----------------

paso "lintian"
# lintian refuses nothing but errors; warnings and notes are shown.
lintian --fail-on error --display-info "${debs[@]}" || falla "lintian encontró errores"

paso "entrada de escritorio y metainfo"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$trabajo/contenido"; done
desktop-file-validate "$trabajo"/contenido/usr/share/applications/*.desktop ||
    falla "desktop-file-validate rechazó la entrada de escritorio"
appstreamcli validate --no-net --strict "$trabajo"/contenido/usr/share/metainfo/*.metainfo.xml ||
    falla "appstreamcli rechazó la metainfo"

# ---------------- installing ----------------

paso "apt-get install ${debs[*]}"
instalado=1
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${debs[@]/#/./}" >"$trabajo/apt.log" 2>&1 ||
    { cat "$trabajo/apt.log" >&2; falla "apt-get no instaló los paquetes"; }
for p in /usr/bin/cendral /usr/bin/cendral-cli; do [ -x "$p" ] || falla "falta $p"; done

# From here on, nothing may appear under /usr. The programs run as they would
# for a user without settings: CENDRAL_HOME unset, a home of their own.
marca="$trabajo/marca"
touch "$marca"
sleep 1
unset CENDRAL_HOME XDG_DATA_HOME
export HOME="$trabajo/usuario"
mkdir -p "$HOME"
datos="$HOME/.local/share/cendral"

# ---------------- the headless tool ----------------

paso "cendral-cli --help"
cendral-cli --help >"$trabajo/ayuda.txt" || falla "cendral-cli --help falló"
grep -q '^Comandos:' "$trabajo/ayuda.txt" || falla "cendral-cli --help no lista los comandos"

paso "cendral-cli demo"
(cd "$trabajo" && cendral-cli demo demo.db) || falla "cendral-cli demo falló"

paso "cendral-cli --db ... listar"
cendral-cli --db "$trabajo/demo.db" listar >"$trabajo/lista.txt" || falla "cendral-cli listar falló"
grep -q $'\t1003\t' "$trabajo/lista.txt" || falla "listar no muestra la transmisión 1003"

paso "ldd cendral-cli"
graficas=$(ldd /usr/bin/cendral-cli | grep -E 'libQt6(Gui|Widgets|OpenGL|XcbQpa)|libX11|libxcb|libGL|libEGL|libxkbcommon|libfontconfig|libfreetype' || true)
[ -z "$graficas" ] || falla "cendral-cli enlaza bibliotecas gráficas: $(tr '\n' ' ' <<<"$graficas")"

# ---------------- the window ----------------

paso "cendral en Xvfb"
(
    set +euo pipefail
    # shellcheck disable=SC2034  # read by comun.sh
    ESCENARIO=instalado CENDRAL=/usr/bin/cendral CLI=/usr/bin/cendral-cli
    # shellcheck source=tests/desktop/comun.sh
    source tests/desktop/comun.sh
    mkdir -m 700 "$trabajo/xdg"
    export XDG_RUNTIME_DIR="$trabajo/xdg" QT_QPA_PLATFORM=xcb
    iniciar_escritorio
    cendral-cli demo "$trabajo/demo.db" >/dev/null 2>&1 || falla "cendral-cli demo falló"
    iniciar_programa
    esperar_principal
    paso "CERRAR"
    xdotool key F12
    esperar_fin_programa "CERRAR no terminó el programa"
    paso "sin argumentos: Control de Acceso"
    "$CENDRAL" >"$trabajo/acceso.log" 2>&1 &
    procesos+=($!)
    esperar 90 hay_ventana '^Control de Acceso$' || falla "sin argumentos no apareció Control de Acceso"
)

# ---------------- nothing under /usr ----------------

paso "nada escrito bajo /usr"
escritos=$(find /usr -xdev -newer "$marca" -not -type d -not -path '*/__pycache__/*' 2>/dev/null || true)
[ -z "$escritos" ] || falla "se escribió bajo /usr: $escritos"
[ -d "$datos" ] || falla "no se creó la carpeta de datos $datos"
echo "Archivos del programa en $datos:" "$(cd "$datos" && find . -mindepth 1 -printf '%P ')"

echo "Bien."
