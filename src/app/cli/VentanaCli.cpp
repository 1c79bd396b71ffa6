/*
 * Finds, in the list ControlCendral has loaded, the exchange that carries a code. Candidates are
 * gathered in the order the list shows them, and the first one is the answer. When the candidates
 * differ in kind, every one is listed on `errores` with its --tipo letter and `varias` is set
 * instead.
 */
#include "app/cli/VentanaCli.h"

#include "suitelib/Text.h"
#include "transmissions/TiposIntercambio.h"

#include <vector>

namespace cli {

namespace {

// The same code, written as the list writes it or with other zeros or blanks.
bool mismoCodigo(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qlonglong na = a.trimmed().toLongLong(&okA), nb = b.trimmed().toLongLong(&okB);
    // Codes compare as numbers when both parse, otherwise as trimmed texts: "007" matches "7", and
    // "x7" never matches "7".
    return okA && okB ? na == nb : a.trimmed() == b.trimmed();
}

}  // namespace

IntercambioBuscado buscarIntercambio(const ControlCendral& control, const QString& codigo, const QString& etiqueta,
                                     const QString& quien, QTextStream& errores) {
    const auto item = [&](int i) -> const ItemLista& { return control.items()[static_cast<size_t>(i)]; };
    std::vector<int> candidatos;
    for (int i : control.ordenVisible())
        if (mismoCodigo(item(i).codigo(), codigo) && (etiqueta.isEmpty() || suite::equalsNoCase(item(i).tipo(), etiqueta)))
            candidatos.push_back(i);
    IntercambioBuscado buscado;
    if (candidatos.empty()) return buscado;
    buscado.indice = candidatos.front();
    for (int i : candidatos) {
        // Candidates of the same kind pass; the first of another kind ends the search.
        if (suite::equalsNoCase(item(i).tipo(), item(buscado.indice).tipo())) continue;
        errores << quien << ": el código " << codigo
                << " corresponde a intercambios de varias clases; indique cuál con --tipo:\n";
        for (int c : candidatos)
            errores << "  --tipo " << tipoPorEtiqueta(item(c).tipo()).letra << "  " << item(c).tipo() << "  "
                    << item(c).SubItems[3] << ' ' << item(c).SubItems[4] << '\n';
        buscado.varias = true;
        return buscado;
    }
    return buscado;
}

}  // namespace cli
