/*
 * Turns the control's measures and the two bars' alignments into a Disposicion, all in twips: the
 * grid's size, the bars' tops and widths, and where the progress bar and cancel button go. Only
 * alignments 0 to 4 set the grid and bar fields. The progress bar and cancel button are set on
 * every call.
 */
#include "grid/DisposicionKvDbGrid.h"

namespace kvgrid {

namespace {
std::optional<long> medida(long v) { return v < 0 ? std::nullopt : std::optional<long>(v); }
bool entre0y4(long v) { return v >= 0 && v <= 4; }
}  // namespace

Disposicion calcularDisposicion(long alignCommandBar, long alignFilterBar, const Medidas& m) {
    Disposicion d;
    const long altoGrilla = m.alto - 1000 - m.altoEstado;
    const long anchoGrilla = m.ancho - 100;

    if (entre0y4(alignCommandBar)) {
        d.grillaAlto = medida(altoGrilla);
        d.grillaAncho = medida(anchoGrilla);
        d.comandosAncho = d.grillaAncho;
        if (alignCommandBar == 1) {
            d.comandosTop = 0;
            d.grillaTop = m.altoComandos;
        } else {
            // With alto 5000 and altoEstado 300, altoGrilla is 3700, so the command bar's top is
            // 4100.
            d.comandosTop = altoGrilla + 400;
        }
    }
    if (entre0y4(alignFilterBar)) {
        d.grillaAlto = medida(altoGrilla);
        d.grillaAncho = medida(anchoGrilla);
        d.filtrosAncho = d.grillaAncho;
        if (alignFilterBar == 2) d.filtrosTop = altoGrilla + 600;
    }
    d.pbarTop = m.topEstado + 60;
    d.pbarLeft = m.ancho - m.anchoPbar - 100;
    d.cancelarTop = d.pbarTop;
    // pbarLeft was set just above, so it holds a value here; the cancel button sits one
    // progress-bar width plus 100 to its left.
    d.cancelarLeft = *d.pbarLeft - (m.anchoPbar + 100);
    return d;
}

}  // namespace kvgrid
