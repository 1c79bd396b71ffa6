#!/bin/bash
# Renders the PNG icons from cendral.svg, run by hand after the drawing
# changes (the PNGs are kept in the repository, so building needs no renderer).
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for n in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$n" -h "$n" cendral.svg -o "cendral-$n.png"
done
