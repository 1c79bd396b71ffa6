/*
 * Writes the rows of the demo database and keeps, per transmission, a tally of the records each
 * one carries, from which its log rows are written. generar runs the master data, the fixed
 * exchanges and the volume exchanges. It then writes one day of unsent documents and a payroll
 * entry, and finally the daily account totals. Those totals are summed from MV_ASIENTOS and
 * MV_ASIENTOSCCOSTO, so they must come after every entry is written. fila keeps one prepared
 * INSERT per table. registro writes a record and, through anotar, adds it to bitacora_.
 * escribirLogTransmision later turns that tally into MV_TRANSMISIONESLOG rows.
 */
#include "demo/Generador.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace demo {

namespace {

// The tables the annulment walks, in its order: log rows follow it too.
const QStringList& tablasAnulacion() {
    // The order of this list sets the order of each transmission's log rows. A table missing from
    // it gets indexOf -1 and sorts before every listed table.
    static const QStringList t = {
        "MV_ASIENTOS",       "MV_ASIENTOSCCOSTO", "MV_APLICACION",     "V_MA_PRECIOS",     "V_MA_ARTICULOS",
        "MA_CUENTAS",        "MA_CUENTASADIC",    "V_TA_VENDEDORES",   "V_TA_MOTIVOCPRA",  "V_TA_MOTIVOVTA",
        "V_TA_CPRA_VTA",     "V_TA_PERCEPCION",   "V_TA_CATEGORIA",    "TA_ESTADOS",       "V_TA_BANCOS",
        "TA_PAISES",         "TA_TIPODOCUMENTO",  "TA_COMPROBANTES",   "V_TA_CPTE",        "MV_EJERCICIOS",
        "TA_CONFIGURACION",  "TA_CCOSTO",         "V_MV_CPTEACCIONES", "V_MV_CPTE",        "V_MV_CPTEINSUMOS",
        "V_MV_CPTETAREAS",   "V_MV_CPTETERCEROS", "V_MV_CPTE_OBSERV",  "C_MV_CPTE",        "C_MV_CPTEINSUMOS",
        "C_MV_CPTETAREAS",   "C_MV_CPTE_OBSERV",  "V_MV_STOCK"};
    return t;
}

// An empty string becomes NULL, so a log line with no document type writes NULL in that column.
QVariant textoONulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

}  // namespace

QVariant dinero(long long centavos);  // Documentos.cpp

QStringList tablasConTransmision() { return tablasAnulacion(); }

Generador::Generador(ArchivoSqlite& db, int escala) : db_(db), escala_(escala) {}

void Generador::generar() {
    maestros();
    intercambiosFijos();
    intercambiosEnVolumen();
    // Documents nobody has transmitted yet: the day after the last exchange.
    Aleatorio rng(0x5E4D1E47ULL);
    // The unsent documents fall on the first weekday after the latest exchange date, which
    // escribirIntercambio keeps up to date. If the next day is a Saturday, the loop moves it on to
    // Monday.
    QDate dia = ultimaFecha_.addDays(1);
    while (dia.dayOfWeek() > 5) dia = dia.addDays(1);
    // sinEnviar has marca and lote 0, so these records get TRANSMISION 0. Because registro skips
    // lote 0, no log counts them.
    documentosDelDia(sinEnviar, dia, 7, rng);
    asientoSueldos(sinEnviar, dia, rng);
    totalesDiarios();
}

void Generador::ejecutar(const QString& sql) { db_.ejecutar(sql); }

// The first row written to a table fixes the placeholder count of its cached statement, so every
// later row of that table must have the same number of values. For example, the 11 values of a log
// row prepare a statement with 11 "?" marks.
void Generador::fila(const QString& tabla, const QVariantList& valores) {
    auto it = inserciones_.find(tabla);
    if (it == inserciones_.end()) {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
        it = inserciones_.emplace(tabla, db_.preparar(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(',')))).first;
    }
    it->second->ejecutar(valores);
}

void Generador::registro(const QString& tabla, const Destino& d, const QString& tc, long long centavos,
                         QVariantList valores) {
    // TRANSMISION is the table's last column, so it is appended after the caller's values.
    valores << d.marca;
    fila(tabla, valores);
    if (d.lote != 0) anotar(d.lote, tabla, tc, centavos);
}

// Lines are merged by table and document type. Two FC records of V_MV_CPTE with 1000 and 2500
// centavos become one line with registros 2 and centavos 3500.
void Generador::anotar(int lote, const QString& tabla, const QString& tc, long long centavos) {
    auto& lineas = bitacora_[lote];
    for (auto& l : lineas) {
        if (l.tabla == tabla && l.tc == tc) {
            ++l.registros;
            l.centavos += centavos;
            return;
        }
    }
    lineas.push_back({tabla, tc, 1, centavos});
}

long long Generador::escribirLogTransmision(int nro, int lote, const QDate& fecha) {
    // The tally is copied, so sorting leaves bitacora_ unchanged and the same lote can be written
    // again under another number. The sort is stable, so lines of one table keep the order in
    // which they were first noted.
    std::vector<LineaLog> lineas = bitacora_[lote];
    const QStringList& orden = tablasAnulacion();
    std::stable_sort(lineas.begin(), lineas.end(), [&](const LineaLog& a, const LineaLog& b) {
        return orden.indexOf(a.tabla) < orden.indexOf(b.tabla);
    });
    long long total = 0;
    for (const LineaLog& l : lineas) {
        fila(QStringLiteral("MV_TRANSMISIONESLOG"),
             {QVariant(), nro, 0, QStringLiteral("T"), l.tabla, textoONulo(l.tc), fecha, l.registros,
              dinero(l.centavos), QVariant(), QVariant()});
        // The method returns the sum of record counts. filasLog_ counts log rows instead, and
        // intercambiosEnVolumen sizes its work from that count.
        total += l.registros;
        ++filasLog_;
    }
    return total;
}

long long Generador::escribirLogRecepcion(int recepcion, const std::vector<LineaRecepcion>& lineas) {
    long long total = 0;
    for (const LineaRecepcion& l : lineas) {
        fila(QStringLiteral("MV_TRANSMISIONESLOG"),
             {QVariant(), l.nro, recepcion, QStringLiteral("R"), l.tabla, textoONulo(l.tc), l.fecha, l.registros,
              dinero(l.centavos), l.registrosEnviados, l.importeEnviado});
        total += l.registros;
        ++filasLog_;
    }
    return total;
}

void Generador::escribirIntercambio(const Intercambio& i) {
    fila(QStringLiteral("MV_TRANSMISIONES"),
         {i.tipo, i.codigo, i.fecha, i.hora, i.registrosEnviados, i.registrosRecibidos, i.responsableEnvio,
          i.responsableRecepcion, i.log, i.anulado});
    // ultimaFecha_ holds the latest exchange date, which generar uses to date the unsent
    // documents.
    if (i.fecha > ultimaFecha_) ultimaFecha_ = i.fecha;
}

void Generador::totalesDiarios() {
    ejecutar(QStringLiteral(
        "INSERT INTO AC_CUENTASDIARIO (CUENTA, FECHA, DEBE, HABER) "
        "SELECT CUENTA, FECHA, ROUND(SUM(DEBE), 2), ROUND(SUM(HABER), 2) FROM MV_ASIENTOS GROUP BY CUENTA, FECHA"));
    ejecutar(QStringLiteral(
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (CUENTA, CCOSTO, FECHA, IMPORTE) "
        "SELECT CUENTA, CCOSTO, FECHA, ROUND(SUM(IMPORTE), 2) FROM MV_ASIENTOSCCOSTO GROUP BY CUENTA, CCOSTO, FECHA"));
}

}  // namespace demo
