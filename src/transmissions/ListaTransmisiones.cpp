// The list of exchanges: its load from MV_TRANSMISIONES, its sort and its selection.
#include "database/LiteralFecha.h"
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <optional>

namespace {

// Operators read dates day first, whatever the engine keeps.
QString textoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QString) {
        if (auto d = suite::parseDate(v.toString())) return d->date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return suite::displayText(v);
}

// A time kept as a date and time shows its time only.
QString textoHora(const QVariant& v) {
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    return suite::displayText(v);
}

int columnaPorTitulo(const QString& titulo) {
    static const char* const kTitulos[] = {"TIPO", "CÓDIGO", "FECHA", "HORA", "REGISTROS", "RESPONSABLE"};
    for (int i = 0; i < 6; ++i)
        if (suite::equalsNoCase(titulo, QString::fromUtf8(kTitulos[i]))) return i + 1;
    return -1;
}

// How a column's cells are put in order: codes and counts as numbers, dates
// as days; the rest (kind, time, responsible) as text.
enum class Clase { Texto, Numero, Fecha };

Clase claseDeColumna(size_t columna) {
    switch (columna) {
    case 2:
    case 5: return Clase::Numero;
    case 3: return Clase::Fecha;
    default: return Clase::Texto;
    }
}

// The cell's value for ordering, when it reads as one of its column's class.
std::optional<double> valorOrden(const QString& celda, Clase clase) {
    const QString t = celda.trimmed();
    if (clase == Clase::Numero) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok) return v;
    } else if (clase == Clase::Fecha) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid()) return static_cast<double>(d.toJulianDay());
    }
    return std::nullopt;
}

// <0, 0, >0. Empty cells first, then the values of the column's class, then
// any other text (as text).
int compararCeldas(const QString& a, const QString& b, Clase clase) {
    if (clase != Clase::Texto) {
        const auto rango = [](const QString& celda, const std::optional<double>& v) {
            return celda.trimmed().isEmpty() ? 0 : (v ? 1 : 2);
        };
        const auto va = valorOrden(a, clase);
        const auto vb = valorOrden(b, clase);
        const int ra = rango(a, va);
        const int rb = rango(b, vb);
        if (ra != rb) return ra < rb ? -1 : 1;
        if (ra == 1) return *va < *vb ? -1 : (*vb < *va ? 1 : 0);
    }
    return QString::compare(a, b, Qt::CaseInsensitive);
}

}  // namespace

void ControlCendral::crearColumnas() {
    columnas_ = {
        {QString(), 0},
        {QStringLiteral("TIPO"), 1050},
        {QStringLiteral("CÓDIGO"), 900},
        {QStringLiteral("FECHA"), 1100},
        {QStringLiteral("HORA"), 950},
        {QStringLiteral("REGISTROS"), 1200},
        {QStringLiteral("RESPONSABLE"), 1800},
        {QStringLiteral("Log"), 0},
    };
}

void ControlCendral::CargarTransmisiones() {
    crearColumnas();
    items_.clear();
    seleccionado_ = -1;
    // The rows are read again: whatever the grid shows, the list's focus shows
    // the selected exchange afresh.
    detalleVigente_ = false;
    setTextoEstado(QString());

    QString sql;
    if (const auto dia = suite::parseDate(fecha_)) {
        // The typed day is read here, day first, and written in the engine's
        // own form: a 'dd/mm/yyyy' text is read month first by an English
        // SQL Server session. The whole day matches, whatever time is stored.
        sql = QStringLiteral("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND ") +
              condicionDia(QStringLiteral("FECHA"), dia->date(), sesion_.db().dialecto()) +
              QStringLiteral(" ORDER BY FECHA,HORA");
    } else {
        sql = QStringLiteral("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) ORDER BY FECHA,HORA");
    }
    consultaLista_ = sql;

    DB_Dll& db = sesion_.db();
    suite::LibUtilidades& util = sesion_.utilidades();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    cargaFallida_ = rs.State() == ado::adStateClosed;
    // A failed query has been reported by the database layer and leaves the
    // recordset closed: the list then stays empty.
    try {
        if (rs.State() != ado::adStateClosed) {
            while (!rs.Eof()) {
                const auto valor = [&](const QString& campo) { return util.NullSafe(rs.Fields(campo).Value()); };
                const TipoIntercambio& clase = tipoPorLetra(valor(QStringLiteral("Tipo")).toString());
                ItemLista item;
                item.SubItems[1] = clase.etiqueta;
                item.SubItems[5] = suite::displayText(valor(clase.registros));
                item.SubItems[6] = suite::displayText(valor(clase.responsable));
                item.SubItems[2] = suite::displayText(valor(QStringLiteral("transmision")));
                item.SubItems[3] = textoFecha(valor(QStringLiteral("Fecha")));
                item.SubItems[4] = textoHora(valor(QStringLiteral("Hora")));
                item.SubItems[7] = suite::displayText(valor(QStringLiteral("Log")));
                items_.push_back(std::move(item));
                rs.MoveNext();
            }
        }
    } catch (const std::exception& e) {
        cargaFallida_ = true;
        // A table without one of the list's columns: show why, keep what loaded.
        sesion_.ui().messageBox(suite::asAdoError(e).Description(), suite::vbCritical,
                                QStringLiteral("Aviso al Operador"));
    }
    db.CierraRecordset(rs);

    const std::vector<int> orden = ordenVisible();
    seleccionado_ = orden.empty() ? -1 : orden.front();
    // Deleting needs an exchange to delete: follow the list.
    actualizarBorrar();
    emit listaCambiada();
    emit focoEnLista();
}

std::vector<int> ControlCendral::ordenVisible() const {
    std::vector<int> orden(items_.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
    const size_t col = static_cast<size_t>(columnaOrden_);
    const Clase clase = claseDeColumna(col);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = compararCeldas(items_[static_cast<size_t>(a)].SubItems[col],
                                     items_[static_cast<size_t>(b)].SubItems[col], clase);
        return descendente_ ? c > 0 : c < 0;
    });
    return orden;
}

void ControlCendral::ClickColumna(int indice) {
    if (indice >= 0 && indice < static_cast<int>(columnas_.size())) {
        const int columna = columnaPorTitulo(columnas_[static_cast<size_t>(indice)].titulo);
        if (columna > 0) columnaOrden_ = columna;
    }
    descendente_ = !descendente_;
    emit listaCambiada();
}

const ItemLista* ControlCendral::itemSeleccionado() const {
    if (seleccionado_ < 0 || seleccionado_ >= static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<size_t>(seleccionado_)];
}

void ControlCendral::Seleccionar(int indice) {
    seleccionado_ = (indice >= 0 && indice < static_cast<int>(items_.size())) ? indice : -1;
}

void ControlCendral::ClickItem(int indice) {
    Seleccionar(indice);
    mostrarSeleccionado();
}

void ControlCendral::ListaRecibeFoco() {
    if (detalleVigente_ && mostrado_ == seleccionado_) return;
    mostrarSeleccionado();
}

void ControlCendral::mostrarSeleccionado() {
    // The grid's load lets pending events run: a move in the list meanwhile
    // is shown when this display ends, never inside it.
    if (mostrando_) {
        otraVez_ = true;
        return;
    }
    mostrando_ = true;
    do {
        otraVez_ = false;
        detalleVigente_ = true;
        mostrado_ = seleccionado_;
        MostrarDetalle(itemSeleccionado());
    } while (otraVez_ && mostrado_ != seleccionado_);
    mostrando_ = false;
}
