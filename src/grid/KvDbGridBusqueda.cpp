// KvDbGrid: the search of the filter bar (marking cells on the page shown, or
// narrowing the statement) and the ordering clause.
#include "grid/KvDbGrid.h"

#include "database/DB_Dll.h"
#include "suitelib/Text.h"

using suite::containsNoCase;
using suite::equalsNoCase;

namespace {

// An empty text is found in every cell that holds something, never in an empty one.
bool contiene(const QString& celda, const QString& buscado) {
    return !celda.isEmpty() && (buscado.isEmpty() || containsNoCase(celda, buscado));
}

}  // namespace

// ---------------- ordering ----------------

void KvDbGrid::construirOrden() {
    columnaOrden_ = grilla_.Col();
    const QString cabecera = grilla_.TextMatrix(0, columnaOrden_);
    const QString f = mapaAlias_.expresionSql(QLatin1Char('[') + cabecera + QLatin1Char(']'), oracle());
    // Before the first page there is no header to order by, and every engine
    // refuses "Order by []": a restored ascending or descending order keeps its clause.
    const bool sinColumna = cabecera.isEmpty() && (ordenSent_ == 1 || ordenSent_ == 2);
    orderBy_ = kvgrid::construirOrderBy(sinColumna ? 3 : ordenSent_, order_, orderBy_, sql_, f);
    setTextoEstado(QStringLiteral(" Orden: ") + orderBy_);
}

void KvDbGrid::imgOrdenN() {
    setOrdenSent(0);
    CargarGrid();
}

void KvDbGrid::ImgOrdenAsc_Click() {
    setOrdenSent(1);
    CargarGrid();
}

void KvDbGrid::ImgOrdenDesc_Click() {
    setOrdenSent(2);
    CargarGrid();
}

// ---------------- search ----------------

void KvDbGrid::pintarEncontrada() { grilla_.SetCellBackColor(FlexGrid::rgb(192, 232, 232)); }

void KvDbGrid::search() {
    QString c = txtBuscar_.trimmed();
    if (c.isEmpty()) {
        const std::optional<QString> respuesta = db_.ui().inputBox(
            QStringLiteral("Campo seleccionado: ") + cboFiltroCampo_.texto +
            QStringLiteral("\r\nIngrese el texto que desea buscar para el campo seleccionado: "));
        c = respuesta.value_or(QString());
    }
    const bool todos = equalsNoCase(cboFiltroCampo_.texto, QStringLiteral("Todos"));

    if (find_ == 1) {
        // Marks the matching cells of the page shown; nothing is reloaded.
        auto marcarCelda = [&](int r, int k) {
            if (!contiene(grilla_.TextMatrix(r, k), c)) return;
            grilla_.SetRow(r);
            grilla_.SetCol(k);
            pintarEncontrada();
        };
        if (todos) {
            for (int r = 1; r < grilla_.Rows(); ++r)
                for (int k = 1; k < grilla_.Cols(); ++k) marcarCelda(r, k);
        } else {
            for (int k = 1; k < grilla_.Cols(); ++k) {
                if (!equalsNoCase(grilla_.TextMatrix(0, k), cboFiltroCampo_.texto)) continue;
                for (int r = 1; r < grilla_.Rows(); ++r) marcarCelda(r, k);
                break;
            }
        }
    } else {
        if (!c.isEmpty()) {
            const DialectoSql motor = db_.dialecto();
            const bool enOracle = motor == DialectoSql::Oracle;
            // The day typed, read before it reaches the statement, which
            // names it in the engine's own form and takes the whole day.
            const std::optional<QDateTime> fecha = suite::parseDate(c);
            QString condicion;
            auto esFecha = [this](int posicion) {
                return camposFecha_.contains(QLatin1Char('|') + QString::number(posicion) + QLatin1Char('|'));
            };
            if (todos) {
                // Every column but the key; a date column only when the text is a date.
                condicion = QStringLiteral(" (");
                QString separador;
                for (int i = 1; i <= grilla_.Cols() - 2; ++i) {
                    const QString e =
                        mapaAlias_.expresionSql(QLatin1Char('[') + grilla_.TextMatrix(0, i) + QLatin1Char(']'), enOracle);
                    if (esFecha(i - 1)) {
                        if (!fecha) continue;
                        condicion += separador + QLatin1Char(' ') + condicionDia(e, fecha->date(), motor);
                    } else {
                        condicion += separador + kvgrid::condicionTexto(e, c, enOracle);
                    }
                    separador = QStringLiteral(" or ");
                }
                condicion = separador.isEmpty() ? QLatin1String(kvgrid::kCondicionSinColumnas) : condicion + QStringLiteral(") ");
            } else {
                const QString e =
                    mapaAlias_.expresionSql(QLatin1Char('[') + cboFiltroCampo_.texto + QLatin1Char(']'), enOracle);
                if (esFecha(cboFiltroCampo_.indice - 1)) {
                    if (!fecha) {
                        db_.ui().messageBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), suite::vbInformation,
                                            QStringLiteral("Aviso al Usuario"));
                        return;
                    }
                    condicion = QLatin1Char(' ') + condicionDia(e, fecha->date(), motor);
                } else {
                    condicion = kvgrid::condicionTexto(e, c, enOracle);
                }
            }
            filtroBusqueda_ += (filtroBusqueda_.trimmed().isEmpty() ? QString() : QStringLiteral(" and ")) + condicion;
        }
        setAvisoBusqueda(QString());
        totalRegistros_ = 0;
        cancelarCarga_ = false;
        CargarPaginas();
    }
    txtBuscar_.clear();
    emit textoBuscarCambiado(txtBuscar_);
}
