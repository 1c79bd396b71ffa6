#!/bin/bash
# Usage: subsistemas.sh CMAKE SOURCE_DIR
# cendral_subsystem() (cmake/Subsistemas.cmake) stops the configuration on a
# misspelt dependency, a folder without sources, a widget dependency of a
# logic library and a UI name without files; a sound subsystem configures,
# with its widget library apart.
set -u
cmake=$1
fuente=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0

# caso NOMBRE ESPERADO(ok|error) TEXTO_ESPERADO ARGUMENTOS_DE_B [ARCHIVOS_DE_B...]
caso() {
  local nombre=$1 esperado=$2 texto=$3 argumentos=$4
  shift 4
  local p=$tmp/$nombre
  mkdir -p "$p/a" "$p/b"
  cat >"$p/CMakeLists.txt" <<FIN
cmake_minimum_required(VERSION 3.25)
project(prueba LANGUAGES CXX)
add_library(Qt6::Core INTERFACE IMPORTED)
add_library(Qt6::Widgets INTERFACE IMPORTED)
include($fuente/cmake/Subsistemas.cmake)
add_subdirectory(a)
add_subdirectory(b)
FIN
  echo 'int a() { return 1; }' >"$p/a/A.cpp"
  echo 'int aVentana() { return 2; }' >"$p/a/AVentana.cpp"
  echo 'cendral_subsystem(a UI AVentana)' >"$p/a/CMakeLists.txt"
  for f in "$@"; do echo "int ${f%.*}() { return 3; }" >"$p/b/$f"; done
  echo "cendral_subsystem(b $argumentos)" >"$p/b/CMakeLists.txt"
  local salida
  salida=$("$cmake" -S "$p" -B "$p/build" 2>&1)
  local rc=$?
  if [[ $esperado == ok && $rc -ne 0 ]] || [[ $esperado == error && $rc -eq 0 ]]; then
    echo "FALLA $nombre: se esperaba $esperado (estado $rc)"; echo "$salida"; fallos=$((fallos + 1)); return
  fi
  if ! grep -qF -- "$texto" <<<"$salida$(cat "$p/build/Makefile" 2>/dev/null)"; then
    echo "FALLA $nombre: falta «$texto»"; echo "$salida"; fallos=$((fallos + 1)); return
  fi
  echo "bien  $nombre"
}

caso sana ok "b_ui" "DEPS a UI BVentana" B.cpp BVentana.cpp
# The widget file goes to b_ui only.
if grep -q BVentana "$tmp/sana/build/b/CMakeFiles/b.dir/build.make" ||
   ! grep -q BVentana "$tmp/sana/build/b/CMakeFiles/b_ui.dir/build.make"; then
  echo "FALLA sana: BVentana.cpp no está sólo en b_ui"; fallos=$((fallos + 1))
fi
caso dependencia_mal_escrita error "unknown dependency 'aa'" "DEPS aa" B.cpp
caso carpeta_vacia error "has no .cpp file" "DEPS a"
caso widgets_en_la_logica error "the logic library cannot use Qt6::Widgets" "DEPS a Qt6::Widgets" B.cpp
caso ui_de_otro_en_la_logica error "the logic library cannot use a_ui" "DEPS a_ui" B.cpp
caso ui_sin_archivos error "UI names 'BVentan'" "DEPS a UI BVentan" B.cpp BVentana.cpp
exit $((fallos > 0))
