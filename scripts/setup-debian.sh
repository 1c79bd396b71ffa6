#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run twice; silent when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  unixodbc unixodbc-dev odbcinst libsqliteodbc tdsodbc
  libsqlite3-dev libxlsxwriter-dev libgtest-dev libgmock-dev
  sqlite3 xvfb xauth python3-openpyxl
  fonts-dejavu-core ccache openbox xdotool x11-utils
  postgresql odbc-postgresql qt6-translations-l10n
  dpkg-dev file lintian desktop-file-utils appstream groff-base
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
