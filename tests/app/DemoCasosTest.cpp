// The demo's exchanges: the fixed ones other tests rely on, the receptions
// with and without differences, annulled exchanges, NULL values, and the
// consistency between the log and the records that carry transmission numbers.
#include "BaseDePrueba.h"

#include "demo/DemoDatabase.h"

#include <gtest/gtest.h>

using pruebas::Base;
using pruebas::demoCompartida;

namespace {

// One fixed exchange as stored in MV_TRANSMISIONES: code, class letter, date and time text, and
// ANULADO.
struct Fijo {
    int codigo;
    const char* tipo;
    const char* fecha;
    // Compared as text. The two short values without seconds (1004, 5004) check that Hora is kept
    // as written, not normalised.
    const char* hora;
    int anulado;  // -1: NULL
};
// The fixed exchanges, as demo/README.md lists them.
const std::vector<Fijo> kFijos = {
    {1001, "T", "2026-03-02", "08:15:00", 0},  {5001, "E", "2026-03-02", "10:40:00", 0},
    {1002, "M", "2026-03-02", "18:05:00", 0},  {1003, "T", "2026-03-03", "08:20:00", 0},
    {5002, "E", "2026-03-03", "11:05:00", 0},  {1004, "R", "2026-03-03", "17:45", 0},
    {1005, "T", "2026-03-04", "08:10:00", 1},  {5003, "E", "2026-03-04", "12:30:00", 0},
    {1006, "T", "2026-03-05", "08:30:00", -1}, {5004, "E", "2026-03-05", "15:20", 0},
    {5005, "E", "2026-03-06", "09:00:00", 0},  {1007, "M", "2026-03-06", "18:30:00", 0},
    {1008, "T", "2026-03-09", "08:05:00", 0},  {1009, "R", "2026-03-09", "16:00:00", 1},
    {1010, "T", "2026-03-10", "08:00:00", 0},  {5006, "E", "2026-03-10", "10:00:00", 1},
    {1011, "T", "2026-03-11", "08:00:00", 0},  {5007, "E", "2026-03-11", "11:30:00", 0},
    {1012, "T", "2026-03-12", "08:00:00", 0},  {5008, "E", "2026-03-12", "08:00:00", 0},
    {1013, "M", "2026-03-13", "18:00:00", 0},
};

// Rows of a reception whose received and reported values differ as text, as
// the window compares the cells: {count differences, amount differences}.
std::pair<int, int> diferencias(Base& b, int recepcion, const QString& condicion = QString()) {
    // Each pair is cast to text with NULL turned into '' first. So 10 against "10,00" counts as a
    // difference, while two NULLs, or NULL against '', do not. SUM of the 0/1 results counts rows.
    // %2 lets a caller add a condition, such as a page limit.
    const QString base = QStringLiteral(
        "SELECT SUM(COALESCE(CAST(Registros AS TEXT),'') <> COALESCE(CAST(RegistrosEnviados AS TEXT),'')), "
        "SUM(COALESCE(CAST(Importe AS TEXT),'') <> COALESCE(CAST(ImporteEnviado AS TEXT),'')) "
        "FROM MV_TRANSMISIONESLOG WHERE NroRecep = %1 AND TIPO = 'R' %2");
    const auto f = b.filas(base.arg(recepcion).arg(condicion));
    // With no matching rows SUM gives NULL, which toInt turns into 0.
    return {f[0][0].toInt(), f[0][1].toInt()};
}

}  // namespace

TEST(DemoCasos, LosIntercambiosFijosTienenSuCodigoClaseYFecha) {
    Base b(demoCompartida());
    for (const Fijo& f : kFijos) {
        SCOPED_TRACE(f.codigo);
        const auto filas = b.filas(
            QStringLiteral("SELECT Tipo, Fecha, Hora, ANULADO FROM MV_TRANSMISIONES WHERE transmision = %1").arg(f.codigo));
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0][0].toString(), f.tipo);
        EXPECT_EQ(filas[0][1].toString(), f.fecha);
        EXPECT_EQ(filas[0][2].toString(), f.hora);
        // A -1 in the table means ANULADO itself must be NULL, not 0.
        if (f.anulado < 0)
            EXPECT_TRUE(filas[0][3].isNull());
        else
            EXPECT_EQ(filas[0][3].toInt(), f.anulado);
    }
    // Receptions use a letter that is none of T, R and M.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE Tipo NOT IN ('T','R','M','E')").toInt(), 0);
    // Besides the fixed codes, more than 20 exchanges have codes above 10000 in the shared scale-1
    // file.
    EXPECT_GT(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE transmision > 10000").toInt(), 20);
}

TEST(DemoCasos, LasRecepcionesCoincidenODifierenComoSeDescribe) {
    Base b(demoCompartida());
    // Per reception, in order: code, rows with a count difference, rows with an amount difference,
    // as diferencias counts them.
    const QList<std::tuple<int, int, int>> casos = {
        {5001, 0, 0}, {5002, 1, 0}, {5003, 0, 1}, {5004, 0, 1}, {5005, 1, 0}, {5006, 0, 0}, {5007, 0, 0}, {5008, 0, 0}};
    for (const auto& [recepcion, registros, importes] : casos) {
        SCOPED_TRACE(recepcion);
        EXPECT_EQ(diferencias(b, recepcion), std::make_pair(registros, importes));
    }
    // 5002: 11 observations received, 12 reported, same amount.
    EXPECT_EQ(b.filas("SELECT Tabla, Registros, RegistrosEnviados, Importe, ImporteEnviado FROM MV_TRANSMISIONESLOG "
                      "WHERE NroRecep = 5002 AND Registros <> RegistrosEnviados"),
              (QList<QVariantList>{{"V_MV_CPTE_OBSERV", 11, 12, 0, 0}}));
    // 5004: the same amount written two ways, 10 and "10,00".
    EXPECT_EQ(b.filas("SELECT typeof(Importe), CAST(Importe AS TEXT), typeof(ImporteEnviado), ImporteEnviado "
                      "FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5004 AND Tabla = 'V_MV_CPTETERCEROS'"),
              (QList<QVariantList>{{"integer", "10", "text", "10,00"}}));
    // 5005: more rows than a page of 100, and its only difference after the first page.
    EXPECT_GT(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5005 AND TIPO = 'R'").toInt(), 100);
    // ID of the 100th log row of 5005 (offset 99), the last row of a first page of 100 ordered by
    // ID.
    const int corte = b.valor("SELECT ID FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5005 ORDER BY ID LIMIT 1 OFFSET 99").toInt();
    // No difference up to that row, so a check limited to the first page would report 5005 as
    // matching.
    EXPECT_EQ(diferencias(b, 5005, QStringLiteral("AND ID <= %1").arg(corte)), std::make_pair(0, 0));
    // Counts the rows up to and including the one with the count difference. It is the 120th, on
    // the second page.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5005 AND ID <= "
                      "(SELECT ID FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5005 AND Registros <> RegistrosEnviados)")
                  .toInt(),
              120);
}

TEST(DemoCasos, HayConteosYResponsablesNulos) {
    Base b(demoCompartida());
    // IS NULL yields 1 or 0. 1006 has no sent count or sender; 1007 and 5007 have no received
    // count or receiver.
    EXPECT_EQ(b.filas("SELECT registros_enviados IS NULL, responsable_envio IS NULL FROM MV_TRANSMISIONES WHERE transmision = 1006"),
              (QList<QVariantList>{{1, 1}}));
    for (int codigo : {1007, 5007})
        EXPECT_EQ(b.filas(QStringLiteral("SELECT registros_recibidos IS NULL, responsable_recepcion IS NULL "
                                         "FROM MV_TRANSMISIONES WHERE transmision = %1")
                              .arg(codigo)),
                  (QList<QVariantList>{{1, 1}}))
            << codigo;
}

TEST(DemoCasos, ElLogDeCadaTransmisionCuentaSusRegistros) {
    Base b(demoCompartida());
    // COALESCE takes the sent count, or the received one when that is NULL, as the total the log
    // must add up to.
    const auto envios = b.filas(
        "SELECT transmision, Tipo, COALESCE(registros_enviados, registros_recibidos), ANULADO FROM MV_TRANSMISIONES "
        "WHERE Tipo IN ('T','M')");
    ASSERT_GT(envios.size(), 10);
    for (const auto& e : envios) {
        const int n = e[0].toInt();
        SCOPED_TRACE(n);
        const auto log = b.filas(
            QStringLiteral("SELECT Tabla, TC, Registros FROM MV_TRANSMISIONESLOG WHERE Nro = %1 AND TIPO = 'T'").arg(n));
        long long suma = 0;
        for (const auto& l : log) {
            suma += l[2].toLongLong();
            // For annulled exchanges and for MV_APLICACION, only the sum is checked. Annulled
            // records are reset, and applications are checked through AUX_MV_APLICACION_TR below.
            if (e[3].toInt() == 1 || l[0].toString() == QLatin1String("MV_APLICACION")) continue;
            // A log row's TC narrows the count only when the table has a TC column and the row
            // gives a value.
            const bool conTc = b.valor(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = 'TC'")
                                           .arg(l[0].toString()))
                                   .toInt() == 1;
            const QString filtro = conTc && !l[1].isNull() ? QStringLiteral(" AND TC = '%1'").arg(l[1].toString()) : QString();
            EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = %2%3").arg(l[0].toString()).arg(n).arg(filtro))
                          .toLongLong(),
                      l[2].toLongLong())
                << l[0].toString().toStdString() << ' ' << l[1].toString().toStdString();
        }
        // A NULL total, as for 1006, skips the sum check; the per-table counts above still ran.
        if (!e[2].isNull()) {
            EXPECT_EQ(suma, e[2].toLongLong());
        }
        // What a transmission sent of MV_APLICACION is in AUX_MV_APLICACION_TR.
        if (e[1].toString() == QLatin1String("T") && e[3].toInt() != 1) {
            EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = %1").arg(n)),
                      b.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TRANSMISION = %1").arg(n)));
        }
    }
    // A retransmission repeats the log of the transmission it resends.
    for (const auto& [r, t] : {std::pair{1004, 1003}, std::pair{1009, 1008}})
        EXPECT_EQ(b.filas(QStringLiteral("SELECT Tabla, TC, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE Nro = %1 ORDER BY ID").arg(r)),
                  b.filas(QStringLiteral("SELECT Tabla, TC, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE Nro = %1 ORDER BY ID").arg(t)));
}

TEST(DemoCasos, LaTransmisionMasGrandeTocaTodasLasTablas) {
    Base b(demoCompartida());
    // 1003 has records in each table that carries a transmission number, and its log names 33
    // distinct tables.
    for (const QString& t : demo::tablasConTransmision())
        EXPECT_GT(b.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = 1003").arg(t)).toInt(), 0) << t.toStdString();
    EXPECT_GT(b.valor("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 1003").toInt(), 0);
    EXPECT_EQ(b.valor("SELECT COUNT(DISTINCT Tabla) FROM MV_TRANSMISIONESLOG WHERE Nro = 1003 AND TIPO = 'T'").toInt(), 33);
    // Records not transmitted yet carry 0.
    for (const char* t : {"MV_ASIENTOS", "V_MV_CPTE", "V_MA_ARTICULOS", "MA_CUENTAS", "TA_CONFIGURACION"})
        EXPECT_GT(b.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = 0").arg(t)).toInt(), 0) << t;
}

TEST(DemoCasos, AnuladosYSinRegistros) {
    Base b(demoCompartida());
    for (const QString& t : demo::tablasConTransmision()) {
        SCOPED_TRACE(t.toStdString());
        // 1005 was annulled: its records are back at 0, except the applications, which are never reset.
        const int esperado = t == QLatin1String("MV_APLICACION") ? 1 : 0;
        // COUNT(*) > 0 yields 1 or 0, so only presence is compared, not how many.
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) > 0 FROM %1 WHERE TRANSMISION = 1005").arg(t)).toInt(), esperado);
        // 1010 has records nowhere, no log rows, and a sent count of 0 rather than NULL.
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = 1010").arg(t)).toInt(), 0);
    }
    // Annulled 1005 keeps its log rows even though its records were reset and its auxiliary rows
    // removed.
    EXPECT_GT(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE Nro = 1005 AND TIPO = 'T'").toInt(), 0);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 1005").toInt(), 0);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE Nro = 1010").toInt(), 0);
    EXPECT_EQ(b.valor("SELECT registros_enviados FROM MV_TRANSMISIONES WHERE transmision = 1010").toInt(), 0);
    // Three annulled exchanges in all, the same three the fixed list marks with 1: 1005, 1009 and
    // 5006.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE ANULADO = 1").toInt(), 3);
}

TEST(DemoCasos, LasRecepcionesTraenSusAsientos) {
    Base b(demoCompartida());
    // Every fixed reception except 5006, which has no entries and is checked after the loop.
    for (int r : {5001, 5002, 5003, 5004, 5005, 5007, 5008}) {
        SCOPED_TRACE(r);
        const auto log = b.filas(QStringLiteral("SELECT SUM(Registros), ROUND(SUM(Importe), 2) FROM MV_TRANSMISIONESLOG "
                                                "WHERE NroRecep = %1 AND Tabla = 'MV_ASIENTOS'").arg(r));
        const auto asientos = b.filas(QStringLiteral("SELECT COUNT(*), ROUND(SUM(DEBE), 2), ROUND(SUM(HABER), 2), "
                                                     "MAX(TRANSMISION) FROM MV_ASIENTOS WHERE RECEPCION = %1").arg(r));
        // The entry count equals the logged MV_ASIENTOS records. Debits equal the logged amount
        // and also credits. Sums are rounded to 2 places so the doubles compare exactly.
        EXPECT_EQ(asientos[0][0].toLongLong(), log[0][0].toLongLong());
        EXPECT_DOUBLE_EQ(asientos[0][1].toDouble(), log[0][1].toDouble());
        EXPECT_DOUBLE_EQ(asientos[0][1].toDouble(), asientos[0][2].toDouble());
        // Received entries carry TRANSMISION 0 at most, since they have not been transmitted.
        EXPECT_EQ(asientos[0][3].toInt(), 0);
    }
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 5006").toInt(), 0);
}
