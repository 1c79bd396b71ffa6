// The grid's page statements on SQLite: read with OFFSET where the rewrite
// recognises the page, they give the same rows as the plain rewrite of
// SQL Server's NOT IN, page by page, and together every row exactly once,
// whatever ties the order has. The Oracle form (ROW_NUMBER) runs on SQLite as
// written and splits the rows the same way.
#include "ado/OdbcDiag.h"
#include "ado/SqliteDialect.h"
#include "ado/SqliteKeys.h"
#include "grid/ConsultaPaginada.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kvgrid;

namespace {

// 300 rows whose IDs do not follow the order they were written in. Tabla
// repeats in several letter cases and is NULL on every 13th row, Fecha repeats
// and is NULL on every 19th, Registros is distinct on every row.
void crearTabla(const testsupport::TempDb& db) {
    db.exec({QStringLiteral("CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, "
                            "TIPO VARCHAR(1), Tabla VARCHAR(50), TC VARCHAR(10), Fecha DATE, Registros INTEGER, "
                            "Importe NUMERIC(18,2))"),
             QStringLiteral("INSERT INTO MV_TRANSMISIONESLOG WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 300) SELECT (i * 7919) % 1009 + 1, CASE WHEN i % 4 = 0 THEN 6 ELSE 5 END, NULL, "
                            "CASE WHEN i % 9 = 0 THEN 'R' ELSE 'T' END, "
                            "CASE WHEN i % 13 = 0 THEN NULL WHEN i % 5 = 0 THEN 'mv_asientos' WHEN i % 5 = 1 THEN "
                            "'MV_ASIENTOS' WHEN i % 5 = 2 THEN 'MA_Cuentas' ELSE 'TABLA_' || (i % 7) END, "
                            "CASE WHEN i % 10 = 0 THEN NULL ELSE 'TC' || (i % 3) END, "
                            "CASE WHEN i % 19 = 0 THEN NULL ELSE date('2026-03-01', '+' || (i % 17) || ' days') END, "
                            "i * 3, (i % 23) * 1.5 FROM n")});
}

struct Sentencia {
    const char* sql;     // as the grid holds it
    const char* campos;  // the fields the grid read from it
};

const Sentencia kSentencias[] = {
    {"SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'  ",
     "[Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID"},
    {"SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG  ",
     "[Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID"},
    {"SELECT Tabla, Fecha, Registros FROM MV_TRANSMISIONESLOG WHERE Importe > 3 ORDER BY Fecha DESC  ",
     "[Tabla], [Fecha], [Registros], ID"},
    // An OR at the top of the condition, which the page appends to the excluded keys.
    {"SELECT Tabla, Fecha, Registros FROM MV_TRANSMISIONESLOG WHERE TIPO='R' OR Importe > 20  ",
     "[Tabla], [Fecha], [Registros], ID"},
};

// An ordering as the grid builds it: successive clicks (OrdenSent, Order, column).
// Most repeat values (ties, NULLs, letter case); the key ends each one.
struct Orden {
    std::vector<std::tuple<int, int, const char*>> clics;
};

const Orden kOrdenes[] = {
    {{{0, 1, "[Tabla]"}}},                     // the statement's own, or none
    {{{1, 1, "[Tabla]"}}},                     // duplicates, NULLs, letter case
    {{{2, 1, "[Fecha]"}}},                     // dates, NULLs
    {{{1, 2, "[Fecha]"}, {2, 2, "[Tabla]"}}},  // two columns
    {{{2, 1, "[Registros]"}}},
    {{{2, 2, "[Tabla]"}, {1, 2, "[Registros]"}}},
};

// FiltroBusqueda.
const QString kTexto = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%as%'");
const QString kFecha = QStringLiteral(" ([Fecha] >= '2026-03-05' AND [Fecha] < '2026-03-06')");
const QString kTodos = QStringLiteral(
    " ( CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%1%' or  CONVERT(NVARCHAR(4000),[Registros]) LIKE '%1%' or  ([Fecha] >= "
    "'2026-03-01' AND [Fecha] < '2026-03-02')) ");

const QString kBusquedas[] = {"", kTexto, kFecha, kTodos, kTexto + " and " + kTodos};

class Conexion {
public:
    explicit Conexion(const QString& archivo) : nombre_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        EXPECT_TRUE(db.open());
        auto* lite = static_cast<sqlite3*>(ado::detail::rawHandle(db.driver()->handle()));
        claves_ = [lite](const QString& t, const QString& c) { return ado::detail::sqliteUniqueKey(lite, t, c); };
    }
    ~Conexion() {
        QSqlDatabase::database(nombre_, false).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    const ado::UniqueKeyCheck& claves() const { return claves_; }

    // Every row, its values joined by "|", the last one (the key) apart too.
    QStringList filas(const QString& sqlite, QStringList* ids = nullptr) const {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        if (!q.exec(sqlite)) ADD_FAILURE() << sqlite.toStdString() << ": " << q.lastError().text().toStdString();
        QStringList filas;
        while (q.next()) {
            QStringList valores;
            for (int c = 0; c < q.record().count(); ++c) valores << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
            filas << valores.join(u'|');
            if (ids) *ids << valores.last();
        }
        return filas;
    }

private:
    QString nombre_;
    ado::UniqueKeyCheck claves_;
};

QStringList ordenadas(QStringList l) {
    l.sort();
    return l;
}

TEST(PaginacionSqlite, EveryFormSplitsTheRowsOnceInTheSameOrder) {
    testsupport::TempDb archivo;
    crearTabla(archivo);
    Conexion cnn(archivo.path());
    int optimizadas = 0;

    for (const Sentencia& s : kSentencias) {
        const QString sql = QString::fromUtf8(s.sql);
        MapaAlias mapa;
        mapa.construir(sql);
        const QString campos = listaCamposExterna(QString(), QString::fromUtf8(s.campos), mapa);
        for (const Orden& orden : kOrdenes) {
            QString orderBy;
            for (const auto& [sent, modo, columna] : orden.clics)
                orderBy = construirOrderBy(sent, modo, orderBy, sql, QString::fromUtf8(columna));
            for (const QString& filtro : kBusquedas) {
                const QString where = clausulaWhere(sql, filtro);
                // The rows the pages must cover, once each.
                QStringList todas;
                cnn.filas(ado::toSqliteDialect("SELECT ID FROM MV_TRANSMISIONESLOG " + where), &todas);
                ASSERT_FALSE(todas.isEmpty()) << where.toStdString();
                for (const long tamano : {8L, 50L, 1000L}) {
                    const long paginas = (todas.size() + tamano - 1) / tamano;
                    QStringList vistasPlana, vistasRapida, vistasOracle;
                    for (long pagina = 1; pagina <= paginas + 1; ++pagina) {
                        DatosPagina d{sql, QStringLiteral("ID"), tamano, pagina, where, orderBy, filtro, false};
                        const QString sentencia = sentenciaPagina(campos, d);
                        DatosPagina o = d;
                        o.oracle = true;
                        const QString oracle = sentenciaPagina(campos, o);
                        SCOPED_TRACE(sentencia.toStdString());
                        const QString plana = ado::toSqliteDialect(sentencia);
                        const QString rapida = ado::toSqliteDialect(sentencia, cnn.claves());
                        EXPECT_TRUE(rapida.contains(u" OFFSET ")) << rapida.toStdString();
                        ++optimizadas;
                        // The same rows in the same order, whichever form reads them.
                        const QStringList esperadas = cnn.filas(plana, &vistasPlana);
                        EXPECT_EQ(cnn.filas(rapida, &vistasRapida), esperadas);
                        EXPECT_EQ(cnn.filas(ado::toSqliteDialect(oracle), &vistasOracle), esperadas) << oracle.toStdString();
                        const qsizetype resto = todas.size() - (pagina - 1) * tamano;
                        EXPECT_EQ(esperadas.size(), pagina <= paginas ? std::min<qsizetype>(tamano, resto) : 0);
                    }
                    for (const QStringList* vistas : {&vistasPlana, &vistasRapida, &vistasOracle}) {
                        EXPECT_EQ(vistas->size(), QSet<QString>(vistas->begin(), vistas->end()).size()) << "a row on two pages";
                        EXPECT_EQ(ordenadas(*vistas), ordenadas(todas));
                    }
                }
            }
        }
    }
    EXPECT_GT(optimizadas, 1000);
}

}  // namespace
