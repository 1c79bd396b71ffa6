// Times the annulment of a transmission of N records on a PostgreSQL server
// over TCP, beside its floor on the same server: one set-based UPDATE per
// table (and one DELETE of its applications) in a single transaction. Also
// counts the round trips the annulment makes: a second annulment runs through
// bench/pg_rondas.py, a relay that counts each time the program speaks after
// the server has answered.
//
// Runs under scripts/pg-test.sh, which starts a throwaway server:
//   bash scripts/pg-test.sh build/bench/pg_annul_bench [--registros N] [--veces V]
//
// The tables are those the annulment walks, with the catalogue's keys; every
// table holds twice as many records of other transmissions and unsent ones
// as of the annulled one. They are made once in a template database, and each
// measure runs on a fresh copy (CREATE DATABASE ... TEMPLATE).
#include "ado/Connection.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "transmissions/AnularTransmision.h"
#include "transmissions/CamposClave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The transmission annulled; other records use 2 to 51, or 0 when unsent.
constexpr int kTransmision = 1;
// The template database, dropped and rebuilt on every run, from which each measured database is
// copied.
const QString kPlantilla = QStringLiteral("anular_plantilla");

// Answers every prompt at once and prints messages to stderr, so the annulment never waits.
class Silencio : public suite::Interaction {
public:
    int messageBox(const QString& t, int, const QString&) override {
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(t));
        return suite::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString datePrompt(const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
    void progressOpen(const QString&) override {}
    bool progressUpdate(const QString&, const QString&, const QString&) override { return false; }
    void progressClose() override {}
    bool openDocument(const QString&, bool) override { return false; }
};

struct Reparto {
    const char* tabla;
    int partes;  // thousandths of the transmission's records
};
// The same tables and shares as the SQLite benchmark; the shares add up to 997 thousandths.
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

// Removes the brackets from a key name, so [Fecha] gives Fecha.
QString sinCorchetes(QString c) { return c.remove('[').remove(']'); }

// The column and the expression that fills it from the row number g.
QPair<QString, QString> columna(const QString& clave) {
    const QString k = sinCorchetes(clave).toUpper();
    const QString nombre = '"' + sinCorchetes(clave) + '"';
    static const QStringList textos = {"CUENTA", "TC", "LETRA", "IDARTICULO", "CODIGO", "TALONARIO", "TIPO_ACCION",
                                       "DETALLE", "TIPO_OBS", "CLAVE", "TIPOLISTA"};
    if (k == "FECHAHORA") return {nombre + " timestamp", "timestamp '2026-01-01' + g * interval '1 second'"};
    if (k == "CANTIDAD" || k == "HORAS") return {nombre + " numeric(18,2)", "g + 0.5"};
    if (textos.contains(k)) return {nombre + " varchar(25)", "'K' || g"};
    return {nombre + " integer", "g"};
}

// Runs one command through the psql client: quiet, unaligned, without headers and without a
// startup file, stopping at the first error. stderr is passed through and the call waits with no
// time limit. Server, user and password come from the PG environment variables psql reads.
int psql(const QString& base, const QString& sql) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("psql"), {QStringLiteral("-qAtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                     QStringLiteral("-d"), base, QStringLiteral("-c"), sql});
    p.waitForFinished(-1);
    return p.exitCode();
}

// Builds every statement into one script, run by a single psql call in the new template database.
bool crearPlantilla(long registros) {
    QStringList sql;
    sql << QStringLiteral("CREATE TABLE \"MV_TRANSMISIONES\" (\"Tipo\" varchar(1) NOT NULL, \"transmision\" integer NOT "
                          "NULL, \"Fecha\" date, \"Hora\" varchar(8), \"ANULADO\" smallint, PRIMARY KEY (\"Tipo\", "
                          "\"transmision\"))");
    sql << QStringLiteral("INSERT INTO \"MV_TRANSMISIONES\" VALUES ('T', %1, '2026-03-02', '08:00:00', 0)").arg(kTransmision);
    sql << QStringLiteral("CREATE TABLE \"AUX_MV_APLICACION_TR\" (\"TRANSMISION\" integer NOT NULL, \"IDAPLICACION\" "
                          "integer NOT NULL, PRIMARY KEY (\"TRANSMISION\", \"IDAPLICACION\"))");
    // generate_series runs from 0 to N / 50 - 1, so N = 100000 gives 2000 links, with the even
    // ones going to the annulled transmission.
    sql << QStringLiteral("INSERT INTO \"AUX_MV_APLICACION_TR\" SELECT CASE WHEN g % 2 = 0 THEN %1 ELSE 2 END, g FROM "
                          "generate_series(0, %2) g")
               .arg(kTransmision)
               .arg(registros / 50 - 1);
    sql << QStringLiteral("CREATE TABLE \"MV_APLICACION\" (\"IDAPLICACION\" integer PRIMARY KEY, \"TRANSMISION\" integer)");
    // First row number of the current table. It grows by each table's size, so g never repeats
    // across the database.
    long desde = 0;
    for (const Reparto& r : kReparto) {
        const QString tabla = QString::fromLatin1(r.tabla);
        QStringList columnas, pk, valores;
        QStringList claves;
        for (const QString& c : CamposClave(tabla))
            if (!c.isEmpty()) claves << c;
        if (claves.isEmpty()) claves << QStringLiteral("ID");
        for (const QString& k : claves) {
            const auto [definicion, valor] = columna(k);
            columnas << definicion;
            pk << '"' + sinCorchetes(k) + '"';
            valores << valor;
        }
        columnas << "\"DESCRIPCION\" varchar(100)" << "\"IMPORTE\" numeric(18,2)" << "\"FECHA\" date"
                 << "\"TRANSMISION\" integer NOT NULL DEFAULT 0";
        // Counting from desde makes each table's first row belong to the annulled transmission.
        // Every three rows then hold one own, one of another transmission and one unsent, as in
        // the SQLite build.
        valores << "'Registro ' || g || ' de prueba'" << "(g % 10000) / 100.0" << "date '2026-03-01'"
                << QStringLiteral("CASE WHEN (g - %1) % 3 = 0 THEN %2 WHEN (g - %1) % 3 = 1 THEN 2 + (g % 50) ELSE 0 END")
                       .arg(desde)
                       .arg(kTransmision);
        const long propios = registros * r.partes / 1000;
        sql << QStringLiteral("CREATE TABLE \"%1\" (%2, PRIMARY KEY (%3))").arg(tabla, columnas.join(", "), pk.join(", "));
        sql << QStringLiteral("CREATE INDEX \"IX_%1_TR\" ON \"%1\" (\"TRANSMISION\")").arg(tabla);
        // The range holds 3 * propios rows. When propios rounds down to 0, the upper bound falls
        // below desde and the table stays empty.
        sql << QStringLiteral("INSERT INTO \"%1\" SELECT %2 FROM generate_series(%3, %4) g")
                   .arg(tabla, valores.join(", "))
                   .arg(desde)
                   .arg(desde + 3 * propios - 1);
        desde += 3 * propios;
    }
    // Gathers planner statistics once, in the template, before it is copied.
    sql << QStringLiteral("ANALYZE");
    // DROP and CREATE DATABASE are sent through the postgres database, since a session cannot drop
    // the database it is connected to.
    if (psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kPlantilla)) != 0) return false;
    if (psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(kPlantilla)) != 0) return false;
    return psql(kPlantilla, sql.join(";\n")) == 0;
}

// The DROP result is ignored, as the database may not exist; only the CREATE decides the outcome.
bool copia(const QString& nombre) {
    psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre));
    return psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, kPlantilla)) == 0;
}

// Over TCP to the server, or to the relay on this machine's loopback.
QString parametros(const QString& base, const QString& puerto) {
    const QString servidor = puerto == qEnvironmentVariable("PGPORT")
                                 ? qEnvironmentVariable("PGHOST", QStringLiteral("localhost"))
                                 : QStringLiteral("127.0.0.1");
    return QStringLiteral("@Server=pg:%1:%2;@DbName=%3;@Usuario=%4;@Password=%5")
        .arg(servidor, puerto, base, qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"));
}

long pendientes(ado::Connection& c) {
    long total = 0;
    for (const Reparto& r : kReparto) {
        auto rs = c.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = %2").arg(r.tabla).arg(kTransmision));
        total += rs->Fields(0).Value().toLongLong();
    }
    return total;
}

// The floor on a fresh copy: -1 if the session fails, otherwise the milliseconds of the statements
// in one transaction, with leftover records written to *quedan.
double piso(const QString& base, long* quedan) {
    Silencio ui;
    Sesion s(ui);
    QString conexion;
    if (IniciarSesion(s, parametros(base, qEnvironmentVariable("PGPORT")), conexion, ado::adUseClient) !=
        ResultadoInicio::Conectado)
        return -1;
    ado::Connection& c = s.db().gCnn();
    // Timing starts after login, so connecting is left out.
    QElapsedTimer t;
    t.start();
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

// The relay's count so far: it rewrites its file several times a second.
long rondas(const QString& archivo) {
    QThread::msleep(600);
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().trimmed().toLong();
}

// ms and quedan stay at -1 when the session cannot be opened.
struct Anulacion {
    double ms = -1;
    long registros = 0, quedan = -1, rondas = -1;
};

// `contador`: the relay's file when the connection goes through it.
Anulacion anular(const QString& base, const QString& puerto, const QString& contador = {}) {
    Anulacion a;
    Silencio ui;
    Sesion s(ui);
    QString conexion;
    if (IniciarSesion(s, parametros(base, puerto), conexion, ado::adUseClient) != ResultadoInicio::Conectado) return a;
    // The count is read after logging in, so the login's round trips are left out of the
    // difference.
    const long antes = contador.isEmpty() ? 0 : rondas(contador);
    QElapsedTimer t;
    t.start();
    // Runs with default settings, unlike the SQLite benchmark, which passes its own.
    const ResultadoAnulacion r = AnularTransmision(s, kTransmision, QStringLiteral("T"));
    a.ms = t.nsecsElapsed() / 1e6;
    if (!contador.isEmpty()) a.rondas = rondas(contador) - antes;
    // Records reset plus applications deleted; this is the figure the round trips are divided by.
    a.registros = r.registros + r.aplicaciones;
    a.quedan = pendientes(s.db().gCnn());
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    long registros = 100000;
    int veces = 3;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == "--registros" && i + 1 < a.size()) registros = a[++i].toLong();
        else if (a[i] == "--veces" && i + 1 < a.size()) veces = std::max(1, a[++i].toInt());
        else {
            std::fprintf(stderr, "Uso: pg_annul_bench [--registros N] [--veces V] (bajo scripts/pg-test.sh)\n");
            return 2;
        }
    }
    // PGPORT marks the server the script started; without it nothing can connect.
    if (qEnvironmentVariable("PGPORT").isEmpty()) {
        std::fprintf(stderr, "pg_annul_bench: sin servidor; ejecútelo bajo scripts/pg-test.sh\n");
        return 2;
    }
    std::printf("Creando la plantilla: %ld registros de la transmisión %d (y el doble de otras y sin enviar)...\n",
                registros, kTransmision);
    std::fflush(stdout);
    if (!crearPlantilla(registros)) return 1;

    bool bien = true;
    std::vector<double> pisos, anulaciones;
    for (int v = 1; v <= veces; ++v) {
        long quedanPiso = -1;
        // A failed copy leaves p at -1 and quedanPiso at -1, which fails the run.
        const double p = copia(QStringLiteral("anular_piso")) ? piso(QStringLiteral("anular_piso"), &quedanPiso) : -1;
        const Anulacion an = copia(QStringLiteral("anular_prog")) ? anular(QStringLiteral("anular_prog"), qEnvironmentVariable("PGPORT"))
                                                                 : Anulacion{};
        pisos.push_back(p);
        anulaciones.push_back(an.ms);
        std::printf("[%d] piso %8.1f ms (quedan %ld)   AnularTransmision %8.1f ms (%ld registros, quedan %ld)   "
                    "anulación / piso: %.2fx\n",
                    v, p, quedanPiso, an.ms, an.registros, an.quedan, an.ms / p);
        std::fflush(stdout);
        // A run is good only when both left no record of the transmission.
        bien = bien && quedanPiso == 0 && an.quedan == 0;
    }
    // The best floor and the best annulment are taken separately, so their ratio need not match
    // any single run.
    const double mejorPiso = *std::min_element(pisos.begin(), pisos.end());
    const double mejorAnulacion = *std::min_element(anulaciones.begin(), anulaciones.end());
    std::printf("la mejor de cada una: %.1f / %.1f ms = %.2fx\n", mejorAnulacion, mejorPiso, mejorAnulacion / mejorPiso);

    // Round trips, through the counting relay.
    QTemporaryDir carpeta;
    const QString contador = carpeta.filePath(QStringLiteral("rondas.txt"));
    // A port from 20000 to 39999, derived from the process id, where the relay listens.
    const QString puertoRelevo = QString::number(20000 + QCoreApplication::applicationPid() % 20000);
    QProcess relevo;
    relevo.setProcessChannelMode(QProcess::ForwardedChannels);
    // The relay gets its listening port, the server's port and the file to write its count to.
    relevo.start(QStringLiteral("python3"), {QStringLiteral(CENDRAL_BENCH_DIR "/pg_rondas.py"), puertoRelevo,
                                             qEnvironmentVariable("PGPORT"), contador});
    // Gives the relay 800 ms to start listening before the first connection.
    QThread::msleep(800);
    // If the copy fails, no round trips are reported and the result is unchanged.
    if (copia(QStringLiteral("anular_rondas"))) {
        const Anulacion an = anular(QStringLiteral("anular_rondas"), puertoRelevo, contador);
        // For example, 300 round trips over 102000 records and applications print 2.94 per 1,000.
        std::printf("rondas: %ld para %ld registros y aplicaciones = %.2f por cada 1.000 (quedan %ld)\n", an.rondas,
                    an.registros, an.registros > 0 ? 1000.0 * an.rondas / an.registros : 0.0, an.quedan);
        bien = bien && an.quedan == 0;
    }
    // Asks the relay to stop, then waits up to 3 seconds for it to exit.
    relevo.terminate();
    relevo.waitForFinished(3000);
    return bien ? 0 : 1;
}
