// The grid's paging as a property, on random small tables: whatever the
// rows (unique keys, integer or text; repeated values, NULLs and letter case
// in the ordered columns), the statement's own condition and order, the
// columns clicked and the searches typed, every page read through SQL
// Server's key exclusion (rewritten plainly for SQLite), through the LIMIT /
// OFFSET form the rewrite uses when the key is unique, and through the
// Oracle form (ROW_NUMBER) holds the same rows in the same order, and the
// pages together hold every row of the condition once.
//
// Each case comes from a seed; a failure names it. CENDRAL_SEMILLA=<n> runs
// that case alone, CENDRAL_CASOS=<n> runs more cases than the default.
#include "ado/OdbcDiag.h"
#include "ado/SqliteDialect.h"
#include "ado/SqliteKeys.h"
#include "database/LiteralFecha.h"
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

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace kvgrid;

namespace {

// splitmix64: the same seed gives the same case with any standard library.
class Azar {
public:
    explicit Azar(uint64_t semilla) : estado_(semilla) {}
    uint64_t siguiente() {
        uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int hasta(int n) { return static_cast<int>(siguiente() % static_cast<uint64_t>(n)); }  // 0 .. n-1
    bool cada(int n) { return hasta(n) == 0; }                                              // one time in n
    template <typename Lista>
    const auto& uno(const Lista& l) { return l[hasta(static_cast<int>(l.size()))]; }

private:
    uint64_t estado_;
};

enum class TipoClave { Entera, TextoNocase, TextoBinario };

struct Columna {
    QString nombre;
    QString alias;  // "" when the statement names it plainly
    bool fecha = false;
};

// A table and the grid's view of it: the statement, the fields it read, the key.
struct Caso {
    TipoClave tipoClave = TipoClave::Entera;
    QString clave;
    QStringList sentenciasTabla;
    std::vector<Columna> columnas;  // as the statement selects them
    QString sql;                    // as the grid holds it: one blank appended
    QString campos;                 // the fields the grid read, the key last
};

const QStringList kPalabras = {"Asientos", "ASIENTOS", "asientos", "Cuentas", "cuentas", "Ñandú", "ñandú", "o'Brien",
                               "Zeta", "a", "A", "b", "mv_asientos", "MV_ASIENTOS", "10", "9", ""};

QString literal(const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString valorAzar(Azar& azar, const QString& columna) {
    if (azar.cada(6)) return QStringLiteral("NULL");
    if (columna == u"Nombre" || columna == u"Texto") return literal(azar.uno(kPalabras));
    if (columna == u"Numero") return QString::number(azar.hasta(6) - 2);
    if (columna == u"Importe") return QString::number(azar.hasta(5) * 1.25, 'f', 2);
    return literal(QDate(2026, 3, 1).addDays(azar.hasta(4)).toString(QStringLiteral("yyyy-MM-dd")));
}

// Keys unique as SQL Server's usual collation compares them (without regard
// to case), written in mixed case, in an order unrelated to the rows'.
QStringList clavesAzar(Azar& azar, TipoClave tipo, int filas) {
    std::vector<int> numeros(static_cast<size_t>(filas * 3));
    for (size_t i = 0; i < numeros.size(); ++i) numeros[i] = static_cast<int>(i) + 1;
    for (size_t i = numeros.size(); i > 1; --i) std::swap(numeros[i - 1], numeros[static_cast<size_t>(azar.hasta(static_cast<int>(i)))]);
    QStringList claves;
    for (int i = 0; i < filas; ++i) {
        const int n = numeros[static_cast<size_t>(i)];
        if (tipo == TipoClave::Entera) {
            claves << QString::number(n * 7 - 100);
        } else {
            const QString letras = azar.cada(2) ? QStringLiteral("k") : QStringLiteral("K");
            claves << literal(letras + QString::number(n) + (azar.cada(2) ? QStringLiteral("x") : QStringLiteral("X")));
        }
    }
    return claves;
}

Caso casoAzar(Azar& azar) {
    Caso c;
    c.tipoClave = static_cast<TipoClave>(azar.hasta(3));
    QString definicionClave;
    switch (c.tipoClave) {
    case TipoClave::Entera:
        c.clave = QStringLiteral("ID");
        definicionClave = QStringLiteral("ID INTEGER PRIMARY KEY");
        break;
    case TipoClave::TextoNocase:
        c.clave = QStringLiteral("CODIGO");
        definicionClave = QStringLiteral("CODIGO VARCHAR(12) NOT NULL COLLATE NOCASE PRIMARY KEY");
        break;
    case TipoClave::TextoBinario:
        c.clave = QStringLiteral("CODIGO");
        definicionClave = QStringLiteral("CODIGO VARCHAR(12) NOT NULL UNIQUE");
        break;
    }
    c.sentenciasTabla << QStringLiteral("CREATE TABLE PAGINAS (") + definicionClave +
                             QStringLiteral(", Nombre VARCHAR(20) COLLATE NOCASE, Texto VARCHAR(20), Numero INTEGER, "
                                            "Importe DECIMAL(18,2), Fecha DATE)");
    const int filas = 1 + azar.hasta(azar.cada(4) ? 120 : 30);
    const QStringList claves = clavesAzar(azar, c.tipoClave, filas);
    for (const QString& k : claves) {
        QStringList valores{k};
        for (const char* col : {"Nombre", "Texto", "Numero", "Importe", "Fecha"}) valores << valorAzar(azar, QLatin1String(col));
        c.sentenciasTabla << QStringLiteral("INSERT INTO PAGINAS VALUES (%1)").arg(valores.join(QStringLiteral(", ")));
    }

    // The statement: some columns, one perhaps under an alias, its own
    // condition and order now and then.
    std::vector<Columna> todas = {{"Nombre", "", false}, {"Texto", "", false}, {"Numero", "", false},
                                  {"Importe", "", false}, {"Fecha", "", true}};
    for (const Columna& col : todas)
        if (azar.cada(3) == false || c.columnas.empty()) c.columnas.push_back(col);
    if (azar.cada(3)) c.columnas[static_cast<size_t>(azar.hasta(static_cast<int>(c.columnas.size())))].alias = QStringLiteral("Alias");
    QStringList lista, campos;
    for (const Columna& col : c.columnas) {
        lista << (col.alias.isEmpty() ? col.nombre : col.nombre + QStringLiteral(" as ") + col.alias);
        const QString campo = col.alias.isEmpty() ? col.nombre : col.alias;
        campos << (col.fecha ? columnaFecha(campo, 103) : u'[' + campo + u']');
    }
    campos << c.clave;
    c.campos = campos.join(QStringLiteral(", "));
    c.sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM PAGINAS");
    const QStringList condiciones = {QStringLiteral(" WHERE Numero >= 0"), QStringLiteral(" WHERE Nombre <> 'Zeta'"),
                                     QStringLiteral(" WHERE Fecha IS NOT NULL AND Importe < 4")};
    if (azar.cada(3)) c.sql += azar.uno(condiciones);
    if (azar.cada(4)) c.sql += QStringLiteral(" ORDER BY ") + c.columnas.front().nombre + (azar.cada(2) ? QStringLiteral(" DESC") : QString());
    c.sql += QStringLiteral("  ");
    return c;
}

// The ordering clause after one to three clicks on the ordering images.
QString ordenAzar(Azar& azar, const Caso& c, const MapaAlias& mapa, QString* descripcion) {
    QString orderBy;
    const int clics = azar.hasta(4);
    for (int i = 0; i < clics; ++i) {
        const int sentido = azar.hasta(3);  // 0 the statement's own, 1 Asc, 2 Desc
        const int modo = 1 + azar.hasta(2);
        const Columna& col = azar.uno(c.columnas);
        const QString cabecera = azar.cada(8) ? c.clave : (col.alias.isEmpty() ? col.nombre : col.alias);
        const QString f = mapa.EquiCampo(u'[' + cabecera + u']', false);
        orderBy = construirOrderBy(sentido, modo, orderBy, c.sql, f);
        *descripcion += QStringLiteral(" clic(%1,%2,%3)").arg(sentido).arg(modo).arg(f);
    }
    return orderBy;
}

// FiltroBusqueda after zero to two searches over the whole statement.
QString busquedaAzar(Azar& azar, const Caso& c, const MapaAlias& mapa) {
    QString filtro;
    const int busquedas = azar.hasta(3);
    for (int i = 0; i < busquedas; ++i) {
        const Columna& col = azar.uno(c.columnas);
        const QString e = mapa.expresionSql(u'[' + (col.alias.isEmpty() ? col.nombre : col.alias) + u']', false);
        QString condicion;
        if (col.fecha) {
            condicion = u' ' + condicionDia(e, QDate(2026, 3, 1).addDays(azar.hasta(4)), DialectoSql::Sqlite);
        } else {
            const QStringList textos = {"a", "S", "ñ", "'", "1", "o'b", "%", "_"};
            condicion = condicionTexto(e, azar.uno(textos), false);
        }
        filtro += (filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" and ")) + condicion;
    }
    return filtro;
}

class Conexion {
public:
    explicit Conexion(const QString& archivo) : nombre_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        EXPECT_TRUE(db.open());
        auto* lite = static_cast<sqlite3*>(ado::detail::rawHandle(db.driver()->handle()));
        claves_ = [lite](const QString& t, const QString& col) { return ado::detail::sqliteUniqueKey(lite, t, col); };
    }
    ~Conexion() {
        QSqlDatabase::database(nombre_, false).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    const ado::UniqueKeyCheck& claves() const { return claves_; }
    void ejecutar(const QStringList& sentencias) const {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        for (const QString& s : sentencias)
            if (!q.exec(s)) ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Every row, its values joined by "|"; the last value (the key) into `claves` too.
    QStringList filas(const QString& sqlite, QStringList* claves) const {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        if (!q.exec(sqlite)) ADD_FAILURE() << sqlite.toStdString() << ": " << q.lastError().text().toStdString();
        QStringList filas;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i) valores << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            filas << valores.join(u'|');
            *claves << valores.last();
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

// One case: a table, then several orders and searches over it, each read
// page by page in every form.
struct Cuenta {
    int conClave = 0;  // pages of a table whose key the OFFSET form may use
    int rapidas = 0;   // of those, pages the rewrite read with OFFSET
};

void comprobarCaso(uint64_t semilla, Cuenta* cuenta) {
    SCOPED_TRACE(QStringLiteral("semilla %1 (CENDRAL_SEMILLA=%1 lo repite)").arg(semilla).toStdString());
    Azar azar(semilla);
    const Caso c = casoAzar(azar);
    testsupport::TempDb archivo;
    Conexion cnn(archivo.path());
    cnn.ejecutar(c.sentenciasTabla);
    MapaAlias mapa;
    mapa.construir(c.sql);
    const QString externos = listaCamposExterna(QString(), c.campos, mapa);
    SCOPED_TRACE(c.sql.toStdString() + " | " + c.campos.toStdString());

    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        QString descripcion;
        const QString orderBy = ordenAzar(azar, c, mapa, &descripcion);
        const QString filtro = busquedaAzar(azar, c, mapa);
        const QString where = clausulaWhere(c.sql, filtro);
        const long tamano = azar.uno(std::vector<long>{1, 2, 3, 5, 7, 10, 25, 100});
        SCOPED_TRACE((descripcion + QStringLiteral(" | orden [%1] | filtro [%2] | %3 por página").arg(orderBy, filtro).arg(tamano))
                         .toStdString());

        QStringList todas;
        cnn.filas(ado::toSqliteDialect(QStringLiteral("SELECT ") + c.clave + QStringLiteral(" FROM PAGINAS ") + where), &todas);
        const long paginas = (todas.size() + tamano - 1) / tamano;
        QStringList vistasPlana, vistasRapida, vistasOracle;
        for (long pagina = 1; pagina <= paginas + 1; ++pagina) {
            DatosPagina d{c.sql, c.clave, tamano, pagina, where, orderBy, filtro, false};
            const QString sentencia = sentenciaPagina(externos, d);
            DatosPagina o = d;
            o.oracle = true;
            const QString oracle = sentenciaPagina(externos, o);
            SCOPED_TRACE(sentencia.toStdString());
            const QString plana = ado::toSqliteDialect(sentencia);
            const QString rapida = ado::toSqliteDialect(sentencia, cnn.claves());
            // A text key compared byte by byte orders otherwise than the
            // exclusion does: no OFFSET for it.
            if (c.tipoClave == TipoClave::TextoBinario) {
                EXPECT_FALSE(rapida.contains(u" OFFSET ")) << rapida.toStdString();
            } else {
                ++cuenta->conClave;
                cuenta->rapidas += rapida.contains(u" OFFSET ");
            }
            const QStringList esperadas = cnn.filas(plana, &vistasPlana);
            EXPECT_EQ(cnn.filas(rapida, &vistasRapida), esperadas) << rapida.toStdString();
            EXPECT_EQ(cnn.filas(ado::toSqliteDialect(oracle), &vistasOracle), esperadas) << oracle.toStdString();
            const qsizetype resto = todas.size() - (pagina - 1) * tamano;
            EXPECT_EQ(esperadas.size(), pagina <= paginas ? std::min<qsizetype>(tamano, resto) : 0);
        }
        for (const QStringList* vistas : {&vistasPlana, &vistasRapida, &vistasOracle}) {
            EXPECT_EQ(vistas->size(), QSet<QString>(vistas->begin(), vistas->end()).size()) << "una fila en dos páginas";
            EXPECT_EQ(ordenadas(*vistas), ordenadas(todas));
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(PaginacionPropiedad, EveryFormGivesTheSameRowsPageByPageAndEachRowOnce) {
    const QByteArray elegida = qgetenv("CENDRAL_SEMILLA");
    if (!elegida.isEmpty()) {
        Cuenta cuenta;
        comprobarCaso(elegida.toULongLong(), &cuenta);
        return;
    }
    const int casos = qEnvironmentVariableIsSet("CENDRAL_CASOS") ? qEnvironmentVariableIntValue("CENDRAL_CASOS") : 50;
    Cuenta cuenta;
    for (int i = 0; i < casos && !::testing::Test::HasFailure(); ++i) comprobarCaso(20260305u + static_cast<uint64_t>(i), &cuenta);
    // Nearly every page of a usable key is read with OFFSET: the shortcut is tested, not idle.
    EXPECT_GT(cuenta.conClave, casos * 2);
    EXPECT_GE(cuenta.rapidas * 4, cuenta.conClave * 3);
}

}  // namespace
