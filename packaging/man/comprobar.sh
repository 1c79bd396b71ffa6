#!/bin/bash
# Checks that the manual pages say what the programs do:
#   - cendral(1), written by hand, names every CENDRAL_ variable the sources
#     read and every option the window's main accepts;
#   - cendral-cli(1), written from --help at build time, has a subsection for
#     every command the help lists, every option any help prints and every
#     variable the tool reads;
#   - groff reads both pages without a warning.
# Usage: comprobar.sh CENDRAL.1 CENDRAL-CLI.1 SRC_DIR CENDRAL_CLI
set -u
VENTANA=${1:?falta cendral.1}
CLI_PAGINA=${2:?falta cendral-cli.1}
SRC=${3:?falta la carpeta src}
CLI=${4:?falta cendral-cli}
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
errores=0
falta() { echo "FALTA: $*" >&2; errores=$((errores + 1)); }

# In groff every "-" of an option is written "\-".
en_pagina() { grep -qF -- "${2//-/\\-}" "$1"; }

variables=$(grep -rhoE '"CENDRAL_[A-Z_]*[A-Z]"' "$SRC" | tr -d '"' | sort -u)
[ -n "$variables" ] || falta "ninguna variable CENDRAL_ en $SRC"
for v in $variables; do
    en_pagina "$VENTANA" "$v" || falta "$v en cendral(1)"
    case $v in CENDRAL_CAPTURA*) continue ;; esac  # the window's screenshots only
    en_pagina "$CLI_PAGINA" "$v" || falta "$v en cendral-cli(1)"
done

opciones=$(grep -rhoE '"--[a-z][a-z-]*"' "$SRC/app/gui" | tr -d '"' | sort -u)
[ -n "$opciones" ] || falta "ninguna opción en $SRC/app/gui"
for o in $opciones; do
    en_pagina "$VENTANA" "$o" || falta "$o en cendral(1)"
done

comandos=$("$CLI" --help | sed -n '/^Comandos:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$comandos" ] || falta "cendral-cli --help no lista comandos"
ayudas=$("$CLI" --help)
for c in $comandos; do
    grep -qx ".SS $c" "$CLI_PAGINA" || falta "el comando $c en cendral-cli(1)"
    ayudas+=$'\n'$("$CLI" "$c" --help)
done
for o in $(grep -oE -- '--[a-z][a-z-]*' <<<"$ayudas" | sort -u); do
    en_pagina "$CLI_PAGINA" "$o" || falta "$o en cendral-cli(1)"
done

for pagina in "$VENTANA" "$CLI_PAGINA"; do
    avisos=$(LC_ALL=C.UTF-8 groff -K utf8 -man -Tutf8 -ww -z "$pagina" 2>&1)
    [ -z "$avisos" ] || falta "groff sin avisos en $(basename "$pagina"): $avisos"
done

[ "$errores" = 0 ] || exit 1
echo "Las páginas de manual están completas."
