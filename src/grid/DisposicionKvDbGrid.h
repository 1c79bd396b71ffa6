#pragma once
// Where the paged grid puts its grid, bars, progress bar and cancel button
// when it is resized, in twips. A size the layout cannot give (a negative
// height or width) is left unset and the child keeps what it had.
#include <optional>

namespace kvgrid {

struct Medidas {
    long alto = 0;          // H, the control's height
    long ancho = 0;         // Wd, its width
    long altoEstado = 0;    // S, the status bar's height
    long topEstado = 0;     // the status bar's top
    long anchoPbar = 0;     // the progress bar's width
    long altoComandos = 0;  // the command bar's height
};

struct Disposicion {
    std::optional<long> grillaAlto, grillaAncho, grillaTop;
    std::optional<long> comandosTop, comandosAncho;
    std::optional<long> filtrosTop, filtrosAncho;
    std::optional<long> pbarTop, pbarLeft;
    std::optional<long> cancelarTop, cancelarLeft;
};

Disposicion calcularDisposicion(long alignCommandBar, long alignFilterBar, const Medidas& m);

}  // namespace kvgrid
