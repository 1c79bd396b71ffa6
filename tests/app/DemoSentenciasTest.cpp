// The statements the program sends run on the demo database, in the form
// SQLite receives them (the SQL Server text where SQLite accepts it as is).
#include "BaseDePrueba.h"

#include "demo/DemoDatabase.h"
#include "support/CatalogoClaves.h"
#include "support/DemoDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using pruebas::Base;
using pruebas::demoCompartida;

namespace {

// Collects one column of every row as an int, in row order; toInt turns a null or non-numeric cell
// into 0.
QList<int> codigos(const QList<QVariantList>& filas, int columna) {
    QList<int> c;
    for (const auto& f : filas) c << f[columna].toInt();
    return c;
}

// The key fields the annulment uses for each table: the first six of the key
// catalogue, names as the catalogue writes them; empty: the first column.
QStringList clavesAnulacion(const QString& tabla) {
    // Scans the whole catalogue and takes at most six keys from each entry whose table name
    // matches, keeping the catalogue's spelling, brackets included. A table that appears in more
    // than one entry gets the keys of every match appended. A table missing from the catalogue
    // yields an empty list, which the caller replaces with the table's first column.
    QStringList claves;
    for (const testsupport::ClavesTabla& t : testsupport::catalogoClaves())
        if (tabla == QLatin1String(t.tabla))
            for (size_t i = 0; i < t.claves.size() && i < 6; ++i) claves << QString::fromLatin1(t.claves[i]);
    return claves;
}

// Turns a cell into the text of an SQL literal. A null gives an empty string, which the caller
// reads as "leave this key out of the condition". Strings are wrapped in single quotes, and any
// other type goes through toString. For example, 1003 gives 1003 and "A01" gives 'A01'.
QString literal(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QString) return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return v.toString();
}

}  // namespace

// Checks the transmission list and its detail. The list drops annulled rows and orders the rest by
// date and then time, so transmissions (1xxx) and receptions (5xxx) come out interleaved.
TEST(DemoSentencias, LaListaYElDetalle) {
    Base b(demoCompartida());
    // The filter keeps ANULADO = 0 and ANULADO NULL. So 1006, whose flag is null, stays in the
    // list, while 1005 is dropped.
    const auto todos = b.filas("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) ORDER BY FECHA,HORA");
    // Exactly three rows of the demo carry an ANULADO that is neither 0 nor null, so the list
    // holds the full count minus 3.
    EXPECT_EQ(todos.size(), b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES").toInt() - 3);
    // Column 1 is the transmission code, because Tipo is the table's first column.
    EXPECT_EQ(codigos(todos, 1).mid(0, 5), (QList<int>{1001, 5001, 1002, 1003, 5002}));
    EXPECT_FALSE(codigos(todos, 1).contains(1005));
    EXPECT_TRUE(codigos(todos, 1).contains(1006));  // ANULADO NULL counts
    // A date typed as 03/03/2026 reaches SQLite as ISO text.
    EXPECT_EQ(codigos(b.filas("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND "
                              "FECHA='2026-03-03' ORDER BY FECHA,HORA"),
                      1),
              (QList<int>{1003, 5002, 1004}));

    // The detail of a transmission is the set of log rows of kind 'T' whose Nro matches, returned
    // as six aliased columns. The code is compared as the text '1001', as the program sends it.
    const auto t = b.filas("SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG "
                           "WHERE NRO='1001' AND TIPO='T'");
    ASSERT_GT(t.size(), 5);
    EXPECT_EQ(t[0].size(), 6);
    EXPECT_EQ(t[0][0].toInt(), 1001);
    // The detail of a reception selects by NroRecep and kind 'R' and returns nine columns. In the
    // first row, Nro 3001 is the sending transmission and NroRecep 5002 is the reception itself.
    const auto r = b.filas("SELECT Nro as Transmision, NroRecep as Recepcion, Tabla, TC, Fecha, Registros, Importe, "
                           "RegistrosEnviados, ImporteEnviado FROM MV_TRANSMISIONESLOG WHERE NRORECEP ='5002' AND TIPO='R'");
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[0].size(), 9);
    EXPECT_EQ(r[0][0].toInt(), 3001);
    EXPECT_EQ(r[0][1].toInt(), 5002);
    // The grid pages by the key column ID.
    EXPECT_EQ(b.filas("SELECT ID FROM MV_TRANSMISIONESLOG WHERE NRORECEP = '5005' AND TIPO = 'R' ORDER BY ID LIMIT 100 OFFSET 100").size(),
              b.valor("SELECT COUNT(*) - 100 FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5005").toInt());
}

// Replays the annulment of transmission 1003. For every table tied to transmissions, each record
// of 1003 is set back to transmision = 0 by an update that must match exactly one row by its keys.
// After that, the header row is flagged as annulled.
TEST(DemoSentencias, LaAnulacionDeLaTransmisionMasGrande) {
    // Works on its own copy: it changes the data.
    testsupport::TempDb copia;
    ASSERT_TRUE(testsupport::crearDemo(copia));
    Base b(copia.path());
    QString error;

    // Record by record, each located by its keys, as the annulment does.
    for (const QString& tabla : demo::tablasConTransmision()) {
        SCOPED_TRACE(tabla.toStdString());
        if (tabla == QLatin1String("MV_APLICACION")) {
            for (const auto& f : b.filas("SELECT * FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 1003"))
                EXPECT_EQ(b.ejecutar(QStringLiteral("DELETE FROM AUX_MV_APLICACION_TR WHERE IDAPLICACION=%1").arg(f[1].toInt()), &error), 1)
                    << error.toStdString();
            continue;
        }
        QStringList claves = clavesAnulacion(tabla);
        if (claves.isEmpty()) claves << b.valor(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE cid = 0").arg(tabla)).toString();
        // The brackets are removed for the SELECT list only. The WHERE built below uses the names
        // as the catalogue writes them, brackets included.
        const QString columnas = QStringList(claves).replaceInStrings("[", "").replaceInStrings("]", "").join(',');
        // Each row holds the key values in the order of claves, so reg[k] is the value of
        // claves[k].
        const auto registros = b.filas(QStringLiteral("SELECT %1 FROM %2 WHERE TRANSMISION = 1003").arg(columnas, tabla));
        // Every table in the list is expected to hold records of 1003 in the demo. The ASSERT ends
        // the test at the first table that holds none.
        ASSERT_FALSE(registros.isEmpty());
        for (const auto& reg : registros) {
            QString condicion;
            for (int k = 0; k < claves.size(); ++k) {
                const QString lit = literal(reg[k]);
                // A key whose value is null is left out of the condition, so the condition holds
                // only the keys that have values.
                if (lit.isEmpty()) continue;
                // For example, keys CUENTA and SECUENCIA with values "1.1" and 4 give " WHERE
                // CUENTA = '1.1' AND SECUENCIA = 4".
                condicion += (condicion.isEmpty() ? " WHERE " : " AND ") + claves[k] + " = " + lit;
            }
            const QString sql = QStringLiteral("update %1 set transmision = 0 %2").arg(tabla, condicion);
            // Each update must report exactly one changed row. Keys that failed to tell two
            // records apart would show up here as a count above one.
            EXPECT_EQ(b.ejecutar(sql, &error), 1) << sql.toStdString() << ' ' << error.toStdString();
        }
        // Once the loop is done, no row of the table may still point at 1003.
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = 1003").arg(tabla)).toInt(), 0);
    }
    // Exactly one header row matches, the one with kind 'T'.
    EXPECT_EQ(b.ejecutar("update MV_TRANSMISIONES set anulado = 1 where transmision = 1003 and tipo = 'T'"), 1);
    EXPECT_GT(b.valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TRANSMISION = 1003").toInt(), 0);

    // A key with a blank in its name, in brackets as the catalogue writes it.
    const auto fila = b.filas("SELECT CUENTA, SECUENCIA, \"NUMERO ASIENTO\" FROM MV_ASIENTOS WHERE TRANSMISION = 1008 LIMIT 1");
    ASSERT_EQ(fila.size(), 1);
    // Each arg call replaces the lowest remaining placeholder, so CUENTA fills %1 as text,
    // SECUENCIA fills %2 and the entry number fills %3, both as ints.
    EXPECT_EQ(b.ejecutar(QStringLiteral("update MV_ASIENTOS set transmision = 0 WHERE CUENTA = '%1' AND SECUENCIA = %2 "
                                        "AND [NUMERO ASIENTO] = %3")
                             .arg(fila[0][0].toString())
                             .arg(fila[0][1].toInt())
                             .arg(fila[0][2].toInt()),
                         &error),
              1)
        << error.toStdString();
}

// Each SS_ object must return some rows but fewer than its table, and must list the same column
// names in the same order.
TEST(DemoSentencias, SinonimosRestringidosUsuariosYConfiguracion) {
    Base b(demoCompartida());
    const QList<QPair<QString, QString>> sinonimos = {{"SS_MA_CUENTAS", "MA_CUENTAS"},
                                                     {"SS_V_TA_DEPOSITO", "V_TA_DEPOSITO"},
                                                     {"SS_MV_ASIENTOS", "MV_ASIENTOS"},
                                                     {"SS_V_TA_FAMILIAS", "V_TA_FAMILIAS"},
                                                     {"SS_V_TA_CAJAS", "V_TA_CAJAS"},
                                                     {"SS_AC_CUENTASDIARIO", "AC_CUENTASDIARIO"},
                                                     {"SS_AC_CUENTAS_DIARIO_CCOSTO", "AC_CUENTASDIARIO_CCOSTO"}};
    for (const auto& [ss, tabla] : sinonimos) {
        SCOPED_TRACE(ss.toStdString());
        // The cast is needed because the row count is a qsizetype.
        const int restringidas = static_cast<int>(b.filas("SELECT * FROM " + ss).size());
        EXPECT_GT(restringidas, 0);
        EXPECT_LT(restringidas, b.valor("SELECT COUNT(*) FROM " + tabla).toInt());
        // The same columns as the table, so a rewritten statement reads the same fields.
        EXPECT_EQ(b.filas(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(ss)),
                  b.filas(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabla)));
    }
    // The administrator lookup: "Administrador" of the user named, trimmed.
    for (const auto& [usuario, administrador] : {std::pair{"admin", "1"}, std::pair{"operador", "0"}})
        EXPECT_EQ(b.valor(QStringLiteral("SELECT Administrador FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) = '%1'").arg(usuario))
                      .toString(),
                  administrador)
            << usuario;

    // Names compare without regard to case, as on SQL Server.
    EXPECT_EQ(b.valor("SELECT Administrador FROM ta_usuarios WHERE nombre = 'ADMIN'").toString(), "1");

    // Each expectation checks the VALOR of the key. The last pair repeats the first key in lower
    // case, so CLAVE also compares without regard to case.
    const QList<QPair<QString, QString>> claves = {{"TopConsArt", "500"},       {"UsaConsultaLike", "SI"},
                                                  {"MostrarStockenConsultas", "SI"}, {"Stk_Nivel1", "32768"},
                                                  {"Stk_Nivel2", "16711680"}, {"Stk_Nivel3", "255"},
                                                  {"Stk_Nivel4", "8421504"},  {"NOM_PCLASE1", "Mayorista"},
                                                  {"NOM_PCLASE8", "Especial"}, {"topconsart", "500"}};
    for (const auto& [clave, valor] : claves)
        EXPECT_EQ(b.valor(QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave)).toString(),
                  valor)
            << clave.toStdString();
    // The IS NULL test tells apart a row that exists with a null VALOR, which gives one row
    // holding 1, from a missing key, which gives no rows at all (next line).
    EXPECT_EQ(b.filas("SELECT VALOR IS NULL FROM TA_CONFIGURACION WHERE CLAVE = 'LEYENDA_FACTURA'"), (QList<QVariantList>{{1}}));
    EXPECT_TRUE(b.filas("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NoExiste'").isEmpty());
}

// Each lookup must return at least one row with the number of columns listed beside it.
TEST(DemoSentencias, LasConsultasDeBusqueda) {
    Base b(demoCompartida());
    // Each lookup as it reaches SQLite ("TOP n" becomes "LIMIT n"): {statement, columns}.
    const QList<QPair<QString, int>> consultas = {
        {"SELECT DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION LIMIT 500", 2},
        {"SELECT RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL LIMIT 1000", 3},
        {"SELECT RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL LIMIT 1000", 2},
        {"SELECT Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS ORDER BY Nombre_y_Apellido LIMIT 1000", 4},
        {"SELECT NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE LIMIT 1000", 2},
        {"SELECT NOMBRE,IDTECNICO FROM V_TA_TECNICOS ORDER BY NOMBRE LIMIT 1000", 2},
        {"SELECT DESCRIPCION,CODIGO FROM V_MA_MANTENIMIENTOS ORDER BY DESCRIPCION LIMIT 1000", 2},
        {"SELECT Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO ORDER BY IDDEPOSITO LIMIT 1000", 3},
        {"SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA", 2},
        {"SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION", 2},
        {"SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO", 2},
        {"select * from V_MA_ARTICULOS LIMIT 1", 18},
        {"SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock, PRECIO1, PRECIO8 FROM VT_MA_ARTICULOS WHERE "
         "DESCRIPCION like '%aceite%' ORDER BY DESCRIPCION",
         6},
        {"SELECT IDARTICULO, DESCRIPCION, IDDEPOSITO, Stock FROM STK_MA_ARTICULOS LIMIT 10", 4},
    };
    for (const auto& [sql, columnas] : consultas) {
        SCOPED_TRACE(sql.toStdString());
        const auto f = b.filas(sql);
        // The ASSERT ends the test at the first lookup that comes back empty; the trace names the
        // statement.
        ASSERT_FALSE(f.isEmpty());
        EXPECT_EQ(f[0].size(), columnas);
    }
    // Hierarchical codes: a row whose code begins with another row's code sits under it.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO IN ('1','11','2','21','211')").toInt(), 5);
    // The four stock levels of the article list occur.
    const QStringList niveles = {"PUNTOPEDIDO = 0 AND Stock > 0", "PUNTOPEDIDO > 0 AND Stock > PUNTOPEDIDO",
                                 "PUNTOPEDIDO > 0 AND Stock < PUNTOPEDIDO",
                                 "NOT ((PUNTOPEDIDO = 0 AND Stock > 0) OR (PUNTOPEDIDO > 0 AND Stock <> PUNTOPEDIDO))"};
    // The fourth condition is the complement of the first three together. It covers, for example,
    // an article with PUNTOPEDIDO 0 and Stock 0, or one whose stock equals its order point. The
    // test requires each of the four levels to match at least one article.
    for (const QString& n : niveles)
        EXPECT_GT(b.valor("SELECT COUNT(*) FROM VT_MA_ARTICULOS WHERE " + n).toInt(), 0) << n.toStdString();
}

// Runs the writes the program issues, each paired with the row count it must report, on a private
// copy of the demo.
TEST(DemoSentencias, LasEscriturasDelPrograma) {
    testsupport::TempDb copia;
    ASSERT_TRUE(testsupport::crearDemo(copia));
    Base b(copia.path());
    QString error;
    // The expected number of deleted entries is the sum of Registros that the log records for
    // reception 5001 in MV_ASIENTOS.
    const int asientos5001 = b.valor("SELECT SUM(Registros) FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5001 AND Tabla = 'MV_ASIENTOS'").toInt();
    ASSERT_GT(asientos5001, 0);
    // The update with ID 0 and the one for transmission 1004 must both change no row. The update
    // for 1010 must change exactly one.
    const QList<QPair<QString, int>> sentencias = {
        {"UPDATE CONTROL_ACCESO  SET EGRESO = '13/03/26 18:00' WHERE EGRESO IS NULL AND  ID = 4", 1},
        {"UPDATE CONTROL_ACCESO  SET EGRESO = '13/03/26 18:00' WHERE EGRESO IS NULL AND  ID = 0", 0},
        {"INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
         "values('2026-03-13 10:15:00','A00001','Aceite de girasol 1,5 l','operador')",
         1},
        {"DELETE FROM MV_ASIENTOS WHERE RECEPCION = 5001", asientos5001},
        {"update MV_TRANSMISIONES set anulado = 1 where transmision = 1010 and tipo = 'T'", 1},
        {"update MV_TRANSMISIONES set anulado = 1 where transmision = 1004 and tipo = 'T'", 0},
    };
    // On a mismatch, the message shows the statement and the error text that ejecutar left.
    for (const auto& [sql, filas] : sentencias) EXPECT_EQ(b.ejecutar(sql, &error), filas) << sql.toStdString() << ' ' << error.toStdString();
}
