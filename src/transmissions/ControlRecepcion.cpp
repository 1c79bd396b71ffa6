/*
 * Compares what a reception received against what its sender reported, table by table. numero
 * turns a count or amount written with comma or point decimals into a double, and coinciden
 * compares two such values numerically within a relative tolerance, falling back to
 * case-insensitive text when either side is not a number. buscarDiferencias runs the
 * consultaDiferencias query, which returns only rows unequal as stored, and then re-checks each
 * row with coinciden. pintarDiferencias applies the same test to the grid's cells, so the query
 * check and the painting agree.
 */
#include "transmissions/ControlRecepcion.h"

#include "database/DB_Dll.h"
#include "grid/FlexGrid.h"
#include "suitelib/Text.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace recepcion {

namespace {

// These names serve as column names in the SQL, as recordset field names and as grid header
// captions, so all three must spell them alike.
const QString kRegistros = QStringLiteral("Registros");
const QString kImporte = QStringLiteral("Importe");
const QString kRegistrosEnviados = QStringLiteral("RegistrosEnviados");
const QString kImporteEnviado = QStringLiteral("ImporteEnviado");

// A column of the page by its header, -1 when the page does not show it.
int columnaPorTitulo(const FlexGrid& g, const QString& titulo) {
    // Only header row 0 is searched, and the first matching column wins.
    for (int c = 0; c < g.Cols(); ++c)
        if (suite::equalsNoCase(g.TextMatrix(0, c).trimmed(), titulo)) return c;
    return -1;
}

}  // namespace

std::optional<double> numero(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));  // a grouping blank as some locales write it
    if (t.isEmpty()) return std::nullopt;
    const QLatin1Char coma(','), punto('.');
    // Worked cases: "1.234,50" has its comma last, so its points go and the comma becomes a point,
    // giving 1234.50; "1,234.50" has its point last, so its commas go; "1,234,567" repeats a lone
    // mark, so it is stripped, giving 1234567; "10,00" becomes 10.00.
    const qsizetype ultimaComa = t.lastIndexOf(coma), ultimoPunto = t.lastIndexOf(punto);
    if (ultimaComa >= 0 && ultimoPunto >= 0) {
        if (ultimaComa > ultimoPunto) {
            t.remove(punto);
            t.replace(coma, punto);
        } else {
            t.remove(coma);
        }
    } else if (ultimaComa >= 0) {
        if (t.count(coma) > 1) t.remove(coma);
        else t.replace(coma, punto);
    } else if (t.count(punto) > 1) {
        t.remove(punto);
    }
    bool ok = false;
    // The C locale reads the now point-decimal text the same way whatever the system locale is;
    // the finiteness test rejects text that parses as infinity or NaN.
    const double valor = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(valor)) return std::nullopt;
    return valor;
}

bool coinciden(const QString& recibido, const QString& informado) {
    const QString a = recibido.trimmed(), b = informado.trimmed();
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    const std::optional<double> na = numero(a), nb = numero(b);
    if (na && nb) {
        // Amounts carry two decimals; what is left is the binary rounding of either side.
        const double escala = std::max({1.0, std::fabs(*na), std::fabs(*nb)});
        return std::fabs(*na - *nb) <= 1e-9 * escala;
    }
    return suite::equalsNoCase(a, b);
}

QString consultaDiferencias(const QString& codigo) {
    // Values equal as stored are equal as numbers too: only the others come
    // back, so a long reception that matches reads next to nothing.
    const auto distintos = [](const QString& a, const QString& b) {
        // A plain <> is unknown when either side is NULL, so a row with only one side NULL needs
        // the two extra terms to be returned.
        return QStringLiteral("%1 <> %2 OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS NOT NULL AND %2 IS NULL)").arg(a, b);
    };
    return QStringLiteral("SELECT Tabla, TC, Registros, Importe, RegistrosEnviados, ImporteEnviado "
                          "FROM MV_TRANSMISIONESLOG WHERE NRORECEP ='") +
           suite::sqlQuote(codigo) + QStringLiteral("' AND TIPO='R' AND (") + distintos(kRegistros, kRegistrosEnviados) +
           QStringLiteral(" OR ") + distintos(kImporte, kImporteEnviado) + QStringLiteral(")");
}

std::optional<std::vector<FilaDiferente>> buscarDiferencias(DB_Dll& db, const QString& codigo) {
    ado::Recordset rs;
    db.AbrirRecordset(consultaDiferencias(codigo), rs);
    // A closed recordset after the open means the query did not run.
    if (rs.State() == ado::adStateClosed) return std::nullopt;
    std::vector<FilaDiferente> filas;
    std::optional<std::vector<FilaDiferente>> resultado;
    try {
        // The values as the grid shows them, so the check and the painting agree.
        const auto texto = [&](const QString& campo) { return suite::displayText(rs.Fields(campo).Value()); };
        while (!rs.Eof()) {
            FilaDiferente f;
            f.registros = !coinciden(texto(kRegistros), texto(kRegistrosEnviados));
            f.importe = !coinciden(texto(kImporte), texto(kImporteEnviado));
            if (f.registros || f.importe) {
                f.tabla = texto(QStringLiteral("Tabla"));
                f.tc = texto(QStringLiteral("TC"));
                filas.push_back(std::move(f));
            }
            rs.MoveNext();
        }
        // resultado is set only after the loop finishes; an exception mid-loop leaves it empty,
        // dropping the partial rows, and the recordset is still closed below.
        resultado = std::move(filas);
    } catch (const std::exception&) {
        // A column the table lacks: the check cannot tell.
    }
    db.CierraRecordset(rs);
    return resultado;
}

bool pintarDiferencias(FlexGrid& g) {
    const int registros = columnaPorTitulo(g, kRegistros);
    const int importe = columnaPorTitulo(g, kImporte);
    const int registrosEnviados = columnaPorTitulo(g, kRegistrosEnviados);
    const int importeEnviado = columnaPorTitulo(g, kImporteEnviado);
    bool pintado = false;
    const auto comparar = [&](int fila, int a, int b) {
        if (a < 0 || b < 0 || coinciden(g.TextMatrix(fila, a), g.TextMatrix(fila, b))) return;
        // SetCellBackColor colours the current cell, so row and column are selected before each
        // call.
        g.SetRow(fila);
        g.SetCol(a);
        g.SetCellBackColor(kColorDiferencia);
        g.SetCol(b);
        g.SetCellBackColor(kColorDiferencia);
        pintado = true;
    };
    // Fixed rows hold headers and are not compared.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        comparar(r, registros, registrosEnviados);
        comparar(r, importe, importeEnviado);
    }
    return pintado;
}

}  // namespace recepcion
