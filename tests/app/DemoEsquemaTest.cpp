// The demo database's structure, its determinism and volume, and how
// crearBaseDemo treats existing files and bad arguments.
#include "BaseDePrueba.h"

#include "demo/DemoDatabase.h"
#include "support/CatalogoClaves.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pruebas::Base;
using pruebas::demoCompartida;

namespace {

// Joins with commas, so two key lists compare as one string and a mismatch prints readably.
QString texto(const QStringList& l) { return l.join(QLatin1Char(',')); }

QStringList clavePrimaria(Base& b, const QString& tabla) {
    QMap<int, QString> porOrden;
    for (const auto& f : b.filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla)))
        if (f[5].toInt() > 0) porOrden[f[5].toInt()] = f[1].toString().toUpper();
    return porOrden.values();
}

}  // namespace

TEST(DemoEsquema, TieneCadaTablaYVistaQueElProgramaUsa) {
    Base b(demoCompartida());
    QStringList tablas, vistas;
    for (const auto& f : b.filas(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table','view')")))
        (f[0].toString() == QLatin1String("table") ? tablas : vistas) << f[1].toString().toUpper();
    QStringList esperadas = {"MV_TRANSMISIONES", "MV_TRANSMISIONESLOG", "AUX_MV_APLICACION_TR", "CONTROL_ACCESO",
                             "TA_CONFIGURACION", "TA_USUARIOS", "V_MA_ARTICULOS", "MA_CONTACTOS", "V_TA_VENDEDORES",
                             "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "V_TA_DEPOSITO", "V_TA_FAMILIAS", "MA_POSICIONES",
                             "TA_CCOSTO", "V_MV_FALTANTES", "MA_CUENTAS", "MV_ASIENTOS", "V_TA_CAJAS",
                             "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO"};
    // The tables that carry a transmission number are required as well.
    esperadas += demo::tablasConTransmision();
    for (const QString& t : esperadas) EXPECT_TRUE(tablas.contains(t)) << t.toStdString();
    for (const char* v : {"VT_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "SS_MA_CUENTAS", "SS_V_TA_DEPOSITO",
                             "SS_MV_ASIENTOS", "SS_V_TA_FAMILIAS", "SS_V_TA_CAJAS", "SS_AC_CUENTASDIARIO",
                             "SS_AC_CUENTAS_DIARIO_CCOSTO"})
        EXPECT_TRUE(vistas.contains(QString::fromLatin1(v))) << v;
    EXPECT_EQ(demo::tablasConTransmision().size(), 33);
    // What the schema script declares is what the file holds.
    for (const QString& t : demo::tablasDemo()) EXPECT_TRUE(tablas.contains(t.toUpper())) << t.toStdString();
    for (const QString& v : demo::vistasDemo()) EXPECT_TRUE(vistas.contains(v.toUpper())) << v.toStdString();
    // Together with the contains checks, equal sizes mean the file holds exactly the declared
    // tables and views, no more.
    EXPECT_EQ(tablas.size(), demo::tablasDemo().size());
    EXPECT_EQ(vistas.size(), demo::vistasDemo().size());
}

TEST(DemoEsquema, LasTablasConTransmisionTienenSuClaveYUnIndiceSobreTransmision) {
    // The key fields of the key catalogue, without brackets, in upper case;
    // MV_ASIENTOSCCOSTO has none and is identified by its first column, and
    // MV_APLICACION (walked through its auxiliary table) by IDAPLICACION.
    QList<QPair<QString, QStringList>> claves = {{"MV_APLICACION", {"IDAPLICACION"}}};
    for (const testsupport::ClavesTabla& t : testsupport::catalogoClaves()) {
        QStringList clave;
        for (const char* k : t.claves) clave << QString::fromLatin1(k).remove('[').remove(']').toUpper();
        if (clave.isEmpty()) clave << QStringLiteral("ID");
        claves.append({QString::fromLatin1(t.tabla), clave});
    }
    ASSERT_EQ(claves.size(), 33);
    Base b(demoCompartida());
    for (const auto& [tabla, clave] : claves) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_TRUE(demo::tablasConTransmision().contains(tabla));
        EXPECT_EQ(texto(clavePrimaria(b, tabla)), texto(clave));
        // Each such table declares TRANSMISION as INTEGER. The join counts indexes whose first
        // column (seqno 0) is TRANSMISION, and exactly one is allowed.
        EXPECT_EQ(b.valor(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = 'TRANSMISION'").arg(tabla))
                      .toString(),
                  "INTEGER");
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('%1') l "
                                         "JOIN pragma_index_info(l.name) i WHERE i.seqno = 0 AND i.name = 'TRANSMISION'")
                              .arg(tabla))
                      .toInt(),
                  1);
    }
    EXPECT_EQ(b.valor("SELECT name FROM pragma_table_info('MV_ASIENTOSCCOSTO') WHERE cid = 0").toString(), "ID");
    // The log's key is the single column ID.
    EXPECT_EQ(texto(clavePrimaria(b, "MV_TRANSMISIONESLOG")), "ID");
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM pragma_table_info('MV_ASIENTOS') WHERE name = 'RECEPCION'").toInt(), 1);
}

TEST(DemoEsquema, LosTiposSonLosDeSqlServerYLasFechasSeGuardanEnIso) {
    Base b(demoCompartida());
    // Declared types allowed: sized VARCHAR or NVARCHAR, INTEGER, SMALLINT, DATE, DATETIME,
    // DECIMAL with precision and scale, and MONEY.
    static const QRegularExpression tipoValido(
        QStringLiteral("^(N?VARCHAR\\(\\d+\\)|INTEGER|SMALLINT|DATE|DATETIME|DECIMAL\\(\\d+,\\d+\\)|MONEY)$"));
    static const QRegularExpression fecha(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression fechaHora(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    int fechasVistas = 0;
    for (const QString& t : demo::tablasDemo()) {
        for (const auto& c : b.filas(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(t))) {
            const QString columna = c[0].toString(), tipo = c[1].toString();
            EXPECT_TRUE(tipoValido.match(tipo).hasMatch()) << t.toStdString() << '.' << columna.toStdString() << ' '
                                                           << tipo.toStdString();
            // Only date columns have their values checked: DATE as YYYY-MM-DD, and DATETIME with a
            // space and seconds.
            if (tipo != QLatin1String("DATE") && tipo != QLatin1String("DATETIME")) continue;
            const auto& formato = tipo == QLatin1String("DATE") ? fecha : fechaHora;
            // Names are quoted because some hold spaces, such as NUMERO ASIENTO. DISTINCT checks
            // each value once.
            for (const auto& v : b.filas(QStringLiteral("SELECT DISTINCT \"%1\" FROM %2 WHERE \"%1\" IS NOT NULL").arg(columna, t))) {
                ++fechasVistas;
                EXPECT_TRUE(formato.match(v[0].toString()).hasMatch())
                    << t.toStdString() << '.' << columna.toStdString() << ": " << v[0].toString().toStdString();
            }
        }
    }
    // Guards against the loop passing with nothing to check: more than 50 distinct dates must have
    // been seen.
    EXPECT_GT(fechasVistas, 50);
    // Exact declared types of a few columns, including Hora as text and a column whose name has a
    // space.
    const QList<QStringList> tipos = {{"MV_TRANSMISIONES", "Fecha", "DATE"},
                                      {"MV_TRANSMISIONES", "Hora", "VARCHAR(8)"},
                                      {"MV_TRANSMISIONESLOG", "Importe", "DECIMAL(18,2)"},
                                      {"MV_TRANSMISIONESLOG", "Registros", "INTEGER"},
                                      {"V_MV_CPTEACCIONES", "FECHAHORA", "DATETIME"},
                                      {"C_MV_CPTEINSUMOS", "CANTIDAD", "DECIMAL(18,2)"},
                                      {"C_MV_CPTETAREAS", "HORAS", "DECIMAL(18,2)"},
                                      {"MV_ASIENTOS", "NUMERO ASIENTO", "INTEGER"}};
    for (const QStringList& t : tipos)
        EXPECT_EQ(b.valor(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2'").arg(t[0], t[1]))
                      .toString(),
                  t[2])
            << t.join('.').toStdString();
}

TEST(DemoEsquema, LaMismaEscalaDaElMismoContenido) {
    QTemporaryDir carpeta;
    const QString a = carpeta.filePath("a.db"), b = carpeta.filePath("b.db"), c = carpeta.filePath("c.db");
    QString error;
    ASSERT_TRUE(crearBaseDemo(a, 1, &error)) << error.toStdString();
    ASSERT_TRUE(crearBaseDemo(b, 1, &error)) << error.toStdString();
    // c uses scale 2 to show that the checksums do tell different content apart.
    ASSERT_TRUE(crearBaseDemo(c, 2, &error)) << error.toStdString();
    Base ba(a), bb(b), bc(c);
    for (const QString& t : demo::tablasDemo()) EXPECT_EQ(ba.huella(t), bb.huella(t)) << t.toStdString();
    EXPECT_NE(ba.huella("MV_TRANSMISIONESLOG"), bc.huella("MV_TRANSMISIONESLOG"));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    // Beyond equal rows table by table, the two files must be identical byte for byte.
    EXPECT_TRUE(fa.readAll() == fb.readAll()) << "the two files differ byte for byte";
}

TEST(DemoEsquema, LaEscalaMultiplicaElVolumen) {
    QTemporaryDir carpeta;
    QString error;
    demo::ResumenDemo uno, dos;
    ASSERT_TRUE(crearBaseDemo(carpeta.filePath("1.db"), 1, &error, false, &uno)) << error.toStdString();
    ASSERT_TRUE(crearBaseDemo(carpeta.filePath("2.db"), 2, &error, false, &dos)) << error.toStdString();
    EXPECT_EQ(uno.escala, 1);
    // About 1000 log rows at scale 1, within 150.
    EXPECT_NEAR(static_cast<double>(uno.filasLog), 1000.0, 150.0);
    // Doubling the scale about doubles log rows, exchanges and records.
    EXPECT_NEAR(static_cast<double>(dos.filasLog) / uno.filasLog, 2.0, 0.2);
    EXPECT_NEAR(static_cast<double>(dos.intercambios) / uno.intercambios, 2.0, 0.3);
    EXPECT_NEAR(static_cast<double>(dos.registros) / uno.registros, 2.0, 0.3);
    EXPECT_GT(uno.marcados, 0);
    EXPECT_LT(uno.marcados, uno.registros);

    // The largest transmission holds about 100 records per unit.
    for (const auto& [archivo, esperado] : {std::pair{carpeta.filePath("1.db"), 100}, std::pair{carpeta.filePath("2.db"), 200}}) {
        Base b(archivo);
        // 1003's sent count is about 100 at scale 1 and 200 at scale 2, within 15 each, and no T
        // exchange sends more.
        EXPECT_NEAR(b.valor("SELECT registros_enviados FROM MV_TRANSMISIONES WHERE transmision = 1003").toInt(), esperado, 15);
        EXPECT_EQ(b.valor("SELECT MAX(registros_enviados) FROM MV_TRANSMISIONES WHERE Tipo = 'T'").toInt(),
                  b.valor("SELECT registros_enviados FROM MV_TRANSMISIONES WHERE transmision = 1003").toInt());
        // The summary's filasLog matches the log rows actually in each file.
        EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG").toLongLong(),
                  archivo.endsWith("1.db") ? uno.filasLog : dos.filasLog);
    }
}

TEST(DemoEsquema, NoReemplazaNiDejaRestosCuandoNoPuedeCrear) {
    QTemporaryDir carpeta;
    const QString existente = carpeta.filePath("existente.db");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no tocar");
    }
    struct Caso {
        const char* nombre;
        QString archivo;
        int escala;
        const char* enElMensaje;
    };
    // Each case must fail and name its cause. The cases are an existing file without the replace
    // flag, scale 0, scale above escalaMaxima, a missing folder, a folder as target, and an empty
    // name.
    const std::vector<Caso> casos = {
        {"archivo existente", existente, 1, "ya existe"},
        {"escala cero", carpeta.filePath("cero.db"), 0, "escala"},
        {"escala excesiva", carpeta.filePath("mucha.db"), demo::escalaMaxima + 1, "escala"},
        {"carpeta inexistente", carpeta.filePath("no/hay/carpeta.db"), 1, "no existe"},
        {"una carpeta", carpeta.path(), 1, "carpeta"},
        {"nombre vacío", QString(), 1, "Falta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        EXPECT_FALSE(crearBaseDemo(c.archivo, c.escala, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.enElMensaje))) << error.toStdString();
    }
    // After all the failures, the existing file keeps its content and no other file, hidden or
    // not, is left in the folder.
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no tocar"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"existente.db"});
}

TEST(DemoEsquema, ReemplazaUnArchivoExistenteSoloCuandoSeLoPide) {
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("demo.db");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    QString error;
    demo::ResumenDemo r;
    // true asks to replace, so the old content is discarded and the new file holds as many
    // exchanges as the summary counts.
    ASSERT_TRUE(crearBaseDemo(archivo, 1, &error, true, &r)) << error.toStdString();
    Base b(archivo);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES").toLongLong(), r.intercambios);
    // Replacing leaves no file but demo.db in the folder.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"demo.db"});
}
