#!/bin/bash
# Usage: sin-graficos.sh CENDRAL-CLI CENDRAL
# The headless tool must start on a machine without X or Qt's graphical
# libraries: none of them may be among its shared libraries. The window
# program is checked to name Qt Widgets, which shows the check can see one.
set -u
cli=$1
ventana=$2
prohibidas='libQt6Widgets|libQt6Gui|libX11|libxcb|libGL|libEGL|libfontconfig|libOpenGL|libxkbcommon|libwayland'

if ! lista=$(ldd "$cli" 2>&1); then
  echo "ldd falló sobre $cli:" >&2
  echo "$lista" >&2
  exit 1
fi
if encontradas=$(grep -E "$prohibidas" <<<"$lista"); then
  echo "$cli usa bibliotecas gráficas:" >&2
  echo "$encontradas" >&2
  exit 1
fi
echo "$cli: ninguna biblioteca gráfica ($(wc -l <<<"$lista") bibliotecas)."

if ! ldd "$ventana" | grep -q 'libQt6Widgets'; then
  echo "ldd no nombra libQt6Widgets para $ventana: la comprobación no ve lo que busca." >&2
  exit 1
fi
echo "$ventana: usa libQt6Widgets, como debe."
