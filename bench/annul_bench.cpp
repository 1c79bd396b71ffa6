// Times the annulment of a transmission of N records spread over the tables it
// walks, beside two references on copies of the same file:
//   floor       one set-based UPDATE per table (and one DELETE of its
//               applications) in a single transaction;
//   autocommit  the annulment's own statements, one UPDATE per record, each
//               committed alone.
// The autocommit reference pays a synchronous commit per record; it is timed
// on a sample of records and scaled to N (the cost per record is flat).
//
// Two files are built, alike but for their text key columns: declared COLLATE
// NOCASE (what cendral-cli demo writes, as a SQL Server database with its
// usual case-insensitive collation compares) and with SQLite's default binary
// collation (any file not made by the demo). Each is annulled --veces times,
// each time on a fresh copy.
//
//   annul_bench [--registros N] [--muestra M] [--veces V] [--solo nocase|binaria] [--grupo N] [--ms N] [--carpeta DIR]
#include "ado/Connection.h"
#include "database/DB_Valores.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "transmissions/AnulacionUbicacion.h"
#include "transmissions/AnularTransmision.h"
#include "transmissions/CamposClave.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The transmission every part of the benchmark builds records for, annuls and counts. Records of
// other transmissions get numbers 2 to 51 and unsent records get 0, so neither ever matches it.
constexpr int kTransmision = 1;

// An Interaction that shows nothing: the work is what is timed.
class Silencio : public suite::Interaction {
public:
    // Counts the progressUpdate calls made through this object during one session.
    long actualizaciones = 0;
    // Any message raised while building or annulling is printed to stderr and answered with OK at
    // once, so no run waits for a reply.
    int messageBox(const QString& t, int, const QString&) override {
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(t));
        return suite::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString datePrompt(const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
    void progressOpen(const QString&) override {}
    // Returns false every time; apart from that, its only effect is the counter above.
    bool progressUpdate(const QString&, const QString&, const QString&) override {
        ++actualizaciones;
        return false;
    }
    void progressClose() override {}
    bool openDocument(const QString&, bool) override { return false; }
};

// The tables the annulment resets (MV_APLICACION stands for its auxiliary
// table) and their share of the transmission's records, in thousandths.
struct Reparto {
    // Table name, used as is in the CREATE, INSERT, UPDATE and COUNT statements.
    const char* tabla;
    int partes;
};
// The 32 shares add up to 997 thousandths. With N = 100000 the annulled records therefore total
// 99700 rather than N, and MV_ASIENTOS alone holds 30000 of them.
const Reparto kReparto[] = {
    {"MV_ASIENTOS", 300},       {"MV_ASIENTOSCCOSTO", 40},  {"V_MV_CPTE", 50},         {"V_MV_CPTEINSUMOS", 100},
    {"V_MV_STOCK", 100},        {"V_MV_CPTETERCEROS", 40},  {"V_MV_CPTEACCIONES", 40}, {"V_MV_CPTETAREAS", 30},
    {"V_MV_CPTE_OBSERV", 30},   {"C_MV_CPTE", 40},          {"C_MV_CPTEINSUMOS", 60},  {"C_MV_CPTETAREAS", 20},
    {"C_MV_CPTE_OBSERV", 20},   {"V_MA_PRECIOS", 40},       {"V_MA_ARTICULOS", 20},    {"MA_CUENTAS", 10},
    {"MA_CUENTASADIC", 10},     {"V_TA_VENDEDORES", 5},     {"V_TA_MOTIVOCPRA", 5},    {"V_TA_MOTIVOVTA", 5},
    {"V_TA_CPRA_VTA", 5},       {"V_TA_PERCEPCION", 5},     {"V_TA_CATEGORIA", 5},     {"TA_ESTADOS", 2},
    {"V_TA_BANCOS", 3},         {"TA_PAISES", 2},           {"TA_TIPODOCUMENTO", 2},   {"TA_COMPROBANTES", 3},
    {"V_TA_CPTE", 2},           {"MV_EJERCICIOS", 1},       {"TA_CONFIGURACION", 1},   {"TA_CCOSTO", 1},
};

enum class Tipo { Texto, Entero, Decimal, FechaHora };

// Picks the column type from the key's name alone, case-insensitively. FECHAHORA gives a
// date-time, CANTIDAD and HORAS a decimal, and the listed names text; every other name, the ID
// fallback included, gives an integer.
Tipo tipoDe(const QString& clave) {
    const QString k = clave.toUpper();
    if (k == "FECHAHORA") return Tipo::FechaHora;
    if (k == "CANTIDAD" || k == "HORAS") return Tipo::Decimal;
    static const QStringList textos = {"CUENTA", "TC", "LETRA", "IDARTICULO", "CODIGO", "TALONARIO", "TIPO_ACCION",
                                       "DETALLE", "TIPO_OBS", "CLAVE", "TIPOLISTA"};
    return textos.contains(k) ? Tipo::Texto : Tipo::Entero;
}

// Turns bracket quoting into the double-quote quoting SQLite reads, so [Fecha] becomes "Fecha";
// names without brackets come back unchanged.
QString columnaDe(const QString& clave) {
    QString c = clave;
    return c.replace('[', '"').replace(']', '"');
}

// The table's key columns from CamposClave with empty entries dropped. A table with none gets a
// single ID column, so every CREATE TABLE below has a primary key.
QStringList clavesDe(const QString& tabla) {
    QStringList k;
    for (const QString& c : CamposClave(tabla))
        if (!c.isEmpty()) k << c;
    if (k.isEmpty()) k << QStringLiteral("ID");
    return k;
}

// The key value for row number i. For i = 7 that is K7 as text, 7 as an integer, 7.5 as a decimal,
// or a fixed start time plus 7 seconds as text. Because i never repeats in the file, no two rows
// of a table share a key.
QVariant valorDe(Tipo t, long i) {
    switch (t) {
    case Tipo::Texto: return QStringLiteral("K%1").arg(i);
    case Tipo::Entero: return QVariant::fromValue<qlonglong>(i);
    case Tipo::Decimal: return i + 0.5;
    case Tipo::FechaHora: return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i).toString("yyyy-MM-dd HH:mm:ss");
    }
    // Reached only if t holds a value outside the four enumerators; gives a null QVariant.
    return {};
}

// Runs one statement on db. On failure it prints the statement and the driver's error to stderr
// and returns false, so callers can chain steps with ok &&.
bool ejecutar(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Every table gets as many records of other transmissions and unsent ones
// as of the annulled one, so that every reference has to find its records.
bool crearArchivo(const QString& archivo, long registros, bool binaria) {
    // A named connection, so this one does not take the default slot; it is removed by name once
    // the file is written.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crear"));
    db.setDatabaseName(archivo);
    // Every CREATE and INSERT below runs inside this one transaction, so the whole build costs one
    // commit instead of one per inserted row.
    bool ok = db.open() && ejecutar(db, "BEGIN");
    // The transmission's own row; its ANULADO starts at 0 for the floor and the annulment to set.
    ok = ok && ejecutar(db, "CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1) NOT NULL COLLATE NOCASE, transmision "
                            "INTEGER NOT NULL, Fecha DATE, Hora VARCHAR(8), ANULADO SMALLINT, PRIMARY KEY (Tipo, transmision))");
    ok = ok && ejecutar(db, "INSERT INTO MV_TRANSMISIONES VALUES ('T', 1, '2026-03-02', '08:00:00', 0)");
    // Application links of the annulled transmission and of transmission 2; only the rows with
    // TRANSMISION = kTransmision are the floor's to delete.
    ok = ok && ejecutar(db, "CREATE TABLE AUX_MV_APLICACION_TR (TRANSMISION INTEGER NOT NULL, IDAPLICACION INTEGER NOT "
                            "NULL, PRIMARY KEY (TRANSMISION, IDAPLICACION))");
    ok = ok && ejecutar(db, "CREATE INDEX IX_AUX_ID ON AUX_MV_APLICACION_TR (IDAPLICACION)");
    ok = ok && ejecutar(db, "CREATE TABLE MV_APLICACION (IDAPLICACION INTEGER PRIMARY KEY, TRANSMISION INTEGER)");
    // Rows written so far over all tables. It is added to each table's row index, so the number
    // fed to valorDe never repeats across the file.
    long escritos = 0;
    for (const Reparto& r : kReparto) {
        const QString tabla = QString::fromLatin1(r.tabla);
        const QStringList claves = clavesDe(tabla);
        QStringList columnas, pk, marcas;
        for (const QString& k : claves) {
            const Tipo t = tipoDe(k);
            // Text keys are the only columns whose collation changes between the two files;
            // integer, decimal and date-time keys are the same in both.
            columnas << columnaDe(k) + (t == Tipo::Texto       ? (binaria ? " VARCHAR(25)" : " VARCHAR(25) COLLATE NOCASE")
                                        : t == Tipo::Entero    ? " INTEGER"
                                        : t == Tipo::Decimal   ? " DECIMAL(18,2)"
                                                               : " DATETIME");
            pk << columnaDe(k);
            marcas << "?";
        }
        // Every table gets the same four non-key columns. TRANSMISION is the one the annulment
        // resets and the one the index below is built on.
        columnas << "DESCRIPCION NVARCHAR(100)" << "IMPORTE DECIMAL(18,2)" << "FECHA DATE"
                 << "TRANSMISION INTEGER NOT NULL DEFAULT 0";
        // One placeholder per key column plus one per added column, in CREATE order, because the
        // INSERT names no columns.
        marcas << "?" << "?" << "?" << "?";
        ok = ok && ejecutar(db, QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (%3))").arg(tabla, columnas.join(", "), pk.join(", ")));
        ok = ok && ejecutar(db, QStringLiteral("CREATE INDEX IX_%1_TR ON %1 (TRANSMISION)").arg(tabla));
        // Records of the annulled transmission in this table. With N = 100000 and 300 parts that
        // is 30000, and the table gets three times as many rows, 90000.
        const long propios = registros * r.partes / 1000;
        QSqlQuery q(db);
        ok = ok && q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(", ")));
        // ok is part of the condition, so the first failed insert ends the loop and, through ok,
        // every later statement.
        for (long i = 0; ok && i < 3 * propios; ++i) {
            const long n = escritos + i;
            int c = 0;
            for (const QString& k : claves) q.bindValue(c++, valorDe(tipoDe(k), n));
            q.bindValue(c++, QStringLiteral("Registro %1 de prueba").arg(n));
            q.bindValue(c++, (n % 10000) / 100.0);
            q.bindValue(c++, QStringLiteral("2026-03-01"));
            // Rows cycle in threes. i % 3 == 0 goes to the annulled transmission, 1 to a
            // transmission from 2 to 51 (i = 4 goes to 6), and 2 to 0 for unsent. Each kind
            // therefore gets exactly propios rows.
            q.bindValue(c++, i % 3 == 0 ? kTransmision : i % 3 == 1 ? 2 + static_cast<int>(i % 50) : 0);
            ok = q.exec();
        }
        // Advances by the full table size, so the next table's numbers start after this one's.
        escritos += 3 * propios;
    }
    QSqlQuery aux(db);
    ok = ok && aux.prepare("INSERT INTO AUX_MV_APLICACION_TR VALUES (?, ?)");
    // N / 50 application links, with even IDs going to the annulled transmission and odd ones to
    // 2. N = 100000 gives 2000 rows, 1000 of them to delete.
    for (long i = 0; ok && i < registros / 50; ++i) {
        aux.bindValue(0, i % 2 == 0 ? kTransmision : 2);
        aux.bindValue(1, QVariant::fromValue<qlonglong>(i));
        ok = aux.exec();
    }
    ok = ok && ejecutar(db, "COMMIT");
    db.close();
    // The handle is released before removeDatabase, which would otherwise find the connection
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("crear"));
    return ok;
}

// Records still carrying kTransmision over all tables in kReparto; 0 means every record was reset.
// The application table and MV_TRANSMISIONES are not counted.
long pendientes(ado::Connection& c) {
    long total = 0;
    for (const Reparto& r : kReparto) {
        auto rs = c.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = %2").arg(r.tabla).arg(kTransmision));
        total += rs->Fields(0).Value().toLongLong();
    }
    return total;
}

// The connection string IniciarSesion takes for a SQLite file.
QString cadena(const QString& archivo) { return QStringLiteral("@Server=sqlite;@DbName=") + archivo + ';'; }

// Returns -1 without touching *quedan when the session cannot be opened; otherwise returns the
// milliseconds of the floor statements alone.
double piso(const QString& archivo, long* quedan) {
    Silencio ui;
    Sesion s(ui);
    QString conexion;
    if (IniciarSesion(s, cadena(archivo), conexion, ado::adUseClient) != ResultadoInicio::Conectado) return -1;
    ado::Connection& c = s.db().gCnn();
    // The timer starts after the session is up, so connecting is left out of the figure, as it is
    // in anulacion.
    QElapsedTimer t;
    t.start();
    // One transaction around all the statements, so the floor pays a single commit.
    c.BeginTrans();
    for (const Reparto& r : kReparto)
        c.Execute(QStringLiteral("UPDATE %1 SET TRANSMISION = 0 WHERE TRANSMISION = %2").arg(r.tabla).arg(kTransmision));
    c.Execute(QStringLiteral("DELETE AUX_MV_APLICACION_TR WHERE TRANSMISION = %1").arg(kTransmision));
    c.Execute(QStringLiteral("UPDATE MV_TRANSMISIONES SET ANULADO = 1 WHERE TRANSMISION = %1 AND TIPO = 'T'").arg(kTransmision));
    c.CommitTrans();
    const double ms = t.nsecsElapsed() / 1e6;
    *quedan = pendientes(c);
    return ms;
}

// Times AnularTransmision alone with the given settings, then reports how many records it reset
// and how many of the transmission remain. Returns -1 if the session cannot be opened.
double anulacion(const QString& archivo, const AjustesAnulacion& ajustes, long* quedan, long* registros) {
    Silencio ui;
    Sesion s(ui);
    QString conexion;
    if (IniciarSesion(s, cadena(archivo), conexion, ado::adUseClient) != ResultadoInicio::Conectado) return -1;
    QElapsedTimer t;
    t.start();
    const ResultadoAnulacion r = AnularTransmision(s, kTransmision, QStringLiteral("T"), ajustes);
    const double ms = t.nsecsElapsed() / 1e6;
    *registros = r.registros;
    *quedan = pendientes(s.db().gCnn());
    return ms;
}

// The annulment's statements for the first `muestra` records, each committed
// alone; returns the time per record.
double autocommit(const QString& archivo, long muestra, long* hechos) {
    Silencio ui;
    Sesion s(ui);
    QString conexion;
    if (IniciarSesion(s, cadena(archivo), conexion, ado::adUseClient) != ResultadoInicio::Conectado) return -1;
    DB_Dll& db = s.db();
    // The statements are all built first, outside the timing, so only their execution is measured.
    std::vector<SentenciaAnulacion> sentencias;
    for (const Reparto& r : kReparto) {
        // Tables are walked in kReparto order, and the walk stops once muestra statements are
        // held. With the defaults (2000 of 100000), every sampled record therefore comes from
        // MV_ASIENTOS.
        if (static_cast<long>(sentencias.size()) >= muestra) break;
        // Locates the transmission's records in one table; lectura() gives the query that opens
        // them.
        UbicacionRegistros ubicacion(db, QString::fromLatin1(r.tabla), QString::number(kTransmision));
        ado::Recordset rs;
        db.AbrirRecordset(ubicacion.lectura(), rs);
        // A closed recordset, or any non-empty text from prepararClaves, aborts the whole sample
        // with -1.
        if (rs.State() == ado::adStateClosed || !ubicacion.prepararClaves(rs).isEmpty()) return -1;
        for (; !rs.Eof() && static_cast<long>(sentencias.size()) < muestra; rs.MoveNext()) {
            SentenciaAnulacion sentencia;
            // A record whose statement cannot be built is skipped, so fewer than muestra
            // statements may be timed.
            if (ubicacion.sentencia(rs, sentencia)) sentencias.push_back(std::move(sentencia));
        }
    }
    QElapsedTimer t;
    t.start();
    // No transaction is opened around this loop, so each statement runs and commits on its own.
    for (SentenciaAnulacion& sentencia : sentencias) {
        long filas = 0;
        // Statements with bound values go through the helper that binds them; the rest run as
        // plain SQL.
        if (sentencia.conValores)
            EjecutaConsultaSQLConValores(db, sentencia.sql, sentencia.valores, filas);
        else
            db.EjecutaConsultaSQL(sentencia.sql, filas);
        *hechos += filas;
    }
    // Time per statement, with the divisor held at 1 so an empty sample gives 0. For example, 3000
    // ms over 2000 statements gives 1.5.
    return t.nsecsElapsed() / 1e6 / std::max<size_t>(1, sentencias.size());
}

// Figures of one run; -1 in a quedan field means that count was never taken.
struct Medida {
    double piso = 0, anulacion = 0;
    long quedanPiso = -1, quedanAnulacion = -1, reseteados = 0;
};

// One file: built once, then annulled `veces` times on fresh copies.
bool medir(const QDir& dir, long registros, long muestra, int veces, bool binaria, const AjustesAnulacion& ajustes) {
    // Names both the file and the label printed at the start of each line.
    const QString nombre = binaria ? QStringLiteral("binaria") : QStringLiteral("nocase");
    const QString original = dir.filePath(QStringLiteral("anular-%1.db").arg(nombre));
    // The build starts from an empty file, since CREATE TABLE would fail on tables left by an
    // earlier run.
    QFile::remove(original);
    std::printf("\nCreando %s: %ld registros de la transmisión %d (y el doble de otras y sin enviar), claves %s...\n",
                qPrintable(original), registros, kTransmision, binaria ? "BINARY (la colación de SQLite)" : "NOCASE");
    std::fflush(stdout);
    if (!crearArchivo(original, registros, binaria)) return false;

    // Each measure gets its own copy of the built file. The old copy is removed first because
    // QFile::copy does not overwrite an existing file.
    const auto copia = [&](const char* destinoNombre) {
        const QString destino = dir.filePath(QString::fromLatin1(destinoNombre));
        QFile::remove(destino);
        QFile::copy(original, destino);
        return destino;
    };
    bool bien = true;
    std::vector<double> razones, pisos, anulaciones;
    for (int v = 1; v <= veces; ++v) {
        Medida m;
        // The floor and the annulment each run on a fresh copy, so neither finds the other's
        // records already reset.
        m.piso = piso(copia("piso.db"), &m.quedanPiso);
        m.anulacion = anulacion(copia("anulacion.db"), ajustes, &m.quedanAnulacion, &m.reseteados);
        // For example, 400 ms against a 100 ms floor prints 4.00x.
        const double razon = m.anulacion / m.piso;
        razones.push_back(razon);
        pisos.push_back(m.piso);
        anulaciones.push_back(m.anulacion);
        std::printf("[%s %d] piso %8.1f ms (quedan %ld)   AnularTransmision %8.1f ms (%ld registros, quedan %ld)   "
                    "anulación / piso: %.2fx\n",
                    qPrintable(nombre), v, m.piso, m.quedanPiso, m.anulacion, m.reseteados, m.quedanAnulacion, razon);
        std::fflush(stdout);
        // A run counts as good only when both left no record of the transmission; a failed session
        // leaves -1 and fails it.
        bien = bien && m.quedanPiso == 0 && m.quedanAnulacion == 0;
        // The autocommit reference is measured once per file, on the first run, and not at all
        // when muestra is 0.
        if (v == 1 && muestra > 0) {
            long hechos = 0;
            const double msPorRegistro = autocommit(copia("autocommit.db"), muestra, &hechos);
            // The per-record time is scaled by the records the annulment reset: 1.5 ms times 99700
            // gives 149550 ms.
            std::printf("[%s] un UPDATE con commit por registro: %.3f ms por registro (medido en %ld), %.1f ms para "
                        "%ld: %.1fx la anulación\n",
                        qPrintable(nombre), msPorRegistro, hechos, msPorRegistro * m.reseteados, m.reseteados,
                        msPorRegistro * m.reseteados / m.anulacion);
        }
    }
    // On a busy machine the best of each is the steadiest figure.
    const auto [menor, mayor] = std::minmax_element(razones.begin(), razones.end());
    const double mejorPiso = *std::min_element(pisos.begin(), pisos.end());
    const double mejorAnulacion = *std::min_element(anulaciones.begin(), anulaciones.end());
    std::printf("[%s] anulación / piso en %d corridas: %.2fx a %.2fx; la mejor de cada una: %.1f / %.1f ms = %.2fx\n",
                qPrintable(nombre), veces, *menor, *mayor, mejorAnulacion, mejorPiso, mejorAnulacion / mejorPiso);
    return bien;
}

}  // namespace

// Defaults: 100000 records, a sample of 2000, one run, both files.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    long registros = 100000, muestra = 2000;
    int veces = 1;
    AjustesAnulacion ajustes;
    QStringList archivos = {QStringLiteral("nocase"), QStringLiteral("binaria")};
    QString carpeta;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        // Any unknown option, or an option missing its value, prints the usage and ends with 2.
        // --solo with any other value is treated the same way.
        if (a[i] == "--registros" && i + 1 < a.size()) registros = a[++i].toLong();
        else if (a[i] == "--muestra" && i + 1 < a.size()) muestra = a[++i].toLong();
        else if (a[i] == "--veces" && i + 1 < a.size()) veces = std::max(1, a[++i].toInt());
        else if (a[i] == "--solo" && i + 1 < a.size() && (a[i + 1] == "nocase" || a[i + 1] == "binaria")) archivos = {a[++i]};
        else if (a[i] == "--grupo" && i + 1 < a.size()) ajustes.registrosPorGrupo = a[++i].toInt();
        else if (a[i] == "--ms" && i + 1 < a.size()) ajustes.milisegundosPorGrupo = a[++i].toInt();
        else if (a[i] == "--carpeta" && i + 1 < a.size()) carpeta = a[++i];
        else {
            std::fprintf(stderr, "Uso: annul_bench [--registros N] [--muestra M] [--veces V] [--solo nocase|binaria] "
                                 "[--grupo N] [--ms N] [--carpeta DIR]\n");
            return 2;
        }
    }
    // A QTemporaryDir deletes its folder when it goes out of scope, so the files persist only
    // under --carpeta.
    QTemporaryDir temporal;
    const QDir dir(carpeta.isEmpty() ? temporal.path() : carpeta);
    bool bien = true;
    for (const QString& archivo : archivos)
        bien = medir(dir, registros, muestra, veces, archivo == QLatin1String("binaria"), ajustes) && bien;
    return bien ? 0 : 1;
}
