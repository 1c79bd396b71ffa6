// Times the paged grid on a PostgreSQL server over TCP: LoadKvDBGrid to the
// first page and a jump to the last page of MV_TRANSMISIONESLOG, each beside
// its floor: the count and one LIMIT/OFFSET page sent by psql, as psql's
// \timing reports them (the server's answers, without psql's own start).
//
// Runs under scripts/pg-test.sh, which starts a throwaway server:
//   bash scripts/pg-test.sh build/bench/pg_grid_bench [--filas N] [--repeticiones N]
#include "database/DB_Dll.h"
#include "grid/KvDbGrid.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Name of the database that crear drops and recreates on every run. Every later psql call connects
// to it, and so does the grid session, through @DbName.
const QString kBase = QStringLiteral("grilla_bench");
// The query handed to the grid. Nro comes out under the name Transmision. The floor queries in
// main do not use this string; they select kColumnas instead.
const QString kSelect = QStringLiteral("SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG");
// Quoted because crear creates the table and columns with quoted mixed-case names, and PostgreSQL
// folds unquoted names to lower case. The list also includes "ID", which kSelect does not.
const char* kColumnas = "\"Nro\", \"Tabla\", \"TC\", \"Fecha\", \"Registros\", \"Importe\", \"ID\"";

// psql's output; with `tiempos`, the milliseconds \timing gave each statement.
QString psql(const QString& base, const QString& sql, std::vector<double>* tiempos = nullptr) {
    // A fresh psql process for each call. It connects through the PG* environment variables that
    // libpq reads, such as PGPORT.
    QProcess p;
    // psql's errors reach this program's stderr directly, so standard output carries only results
    // and the Time: lines parsed below.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -q, -A, -t and -X make psql print bare values with no headers, alignment or psqlrc settings;
    // crear's COUNT check relies on that. ON_ERROR_STOP=1 stops at the first failing statement.
    QStringList args = {QStringLiteral("-qAtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-d"), base};
    // A separate -c given before the statement switches \timing on first, so the statements in
    // `sql` are reported with Time: lines.
    if (tiempos) args << QStringLiteral("-c") << QStringLiteral("\\timing on");
    args << QStringLiteral("-c") << sql;
    p.start(QStringLiteral("psql"), args);
    // Waits with no time limit. The exit status is never read: a failure shows up only on stderr
    // and in what the output yields.
    p.waitForFinished(-1);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    if (tiempos) {
        // MultilineOption lets ^ match at the start of every line, so each Time: line in the
        // output is caught, not only the first.
        static const QRegularExpression tiempo(QStringLiteral("^Time: ([0-9.]+) ms"), QRegularExpression::MultilineOption);
        // Appends the figures in the order psql printed them. Their sum is taken by piso.
        for (auto m = tiempo.globalMatch(salida); m.hasNext();) tiempos->push_back(m.next().captured(1).toDouble());
    }
    return salida;
}

// Returns true only when the table holds exactly `filas` rows. The drop and create run from the
// postgres database because PostgreSQL will not drop the database a session is connected to.
bool crear(long filas) {
    std::printf("Creando MV_TRANSMISIONESLOG con %ld filas...\n", filas);
    std::fflush(stdout);
    psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kBase));
    psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(kBase));
    // Rows get IDs 1..filas. Nro is 1 + i/33, so i = 1..32 share Nro 1 and each later Nro takes 33
    // rows. TC is NULL on every tenth row, and Fecha moves forward a day every 1000 rows. ANALYZE
    // leaves fresh statistics for the planner before any timing.
    const QString sql = QStringLiteral(
        "CREATE TABLE \"MV_TRANSMISIONESLOG\" (\"ID\" integer PRIMARY KEY, \"Nro\" integer NOT NULL, \"NroRecep\" integer, "
        "\"TIPO\" varchar(1) NOT NULL, \"Tabla\" varchar(50), \"TC\" varchar(4), \"Fecha\" date, \"Registros\" integer, "
        "\"Importe\" numeric(18,2), \"RegistrosEnviados\" integer, \"ImporteEnviado\" numeric(18,2));"
        "INSERT INTO \"MV_TRANSMISIONESLOG\" SELECT i, 1 + i / 33, NULL, 'T', 'MV_TABLA' || (i % 33), "
        "CASE WHEN i % 10 = 0 THEN NULL ELSE 'TC' || (i % 7) END, date '2020-01-01' + (i / 1000), i % 500, "
        "(i % 100000) * 1.25, i % 500, (i % 100000) * 1.25 FROM generate_series(1, %1) i;"
        "CREATE INDEX \"IX_MV_TRANSMISIONESLOG_NRO\" ON \"MV_TRANSMISIONESLOG\" (\"Nro\", \"TIPO\"); ANALYZE")
                            .arg(filas);
    psql(kBase, sql);
    // With -At the output is just the number plus a newline. If nothing can be parsed, toLong
    // gives 0, which fails the comparison unless filas is 0.
    return psql(kBase, QStringLiteral("SELECT COUNT(*) FROM \"MV_TRANSMISIONESLOG\"")).trimmed().toLong() == filas;
}

// Takes a copy so the caller's order stays intact. For an even count it returns the upper middle
// value, e.g. 4 values gives index 2. It returns -1 when there are no values.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// `antes` runs outside the timed span before each run. Only `fn` is measured, in nanoseconds
// turned into milliseconds: 12,345,678 ns gives 12.345678 ms.
double medir(int n, const std::function<void()>& fn, const std::function<void()>& antes = {}) {
    std::vector<double> tiempos;
    for (int i = 0; i < n; ++i) {
        if (antes) antes();
        QElapsedTimer t;
        t.start();
        fn();
        tiempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return mediana(tiempos);
}

// The median over `n` runs of the sum of \timing's figures for `sql`.
double piso(int n, const QString& sql) {
    std::vector<double> sumas;
    for (int i = 0; i < n; ++i) {
        std::vector<double> t;
        psql(kBase, sql, &t);
        double suma = 0;
        for (double x : t) suma += x;
        sumas.push_back(suma);
    }
    return mediana(sumas);
}

// Prints the ratio to the floor. A floor of 0 or less (no Time: lines, or the -1 of an empty
// median) prints 0.0 instead of dividing. For example, 30 ms against a 10 ms floor prints 3.0x.
void linea(const char* que, double ms, double piso) {
    std::printf("%-40s %9.1f ms   piso %8.1f ms   %5.1fx\n", que, ms, piso, piso > 0 ? ms / piso : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    long filas = 1000000;
    int repeticiones = 5;
    const QStringList a = app.arguments();
    // An unknown flag, or a flag missing its value, prints the usage and exits with 2. Repetitions
    // are never fewer than 1.
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == "--filas" && i + 1 < a.size()) filas = a[++i].toLong();
        else if (a[i] == "--repeticiones" && i + 1 < a.size()) repeticiones = std::max(1, a[++i].toInt());
        else {
            std::fprintf(stderr, "Uso: pg_grid_bench [--filas N] [--repeticiones N] (bajo scripts/pg-test.sh)\n");
            return 2;
        }
    }
    // An empty PGPORT is taken to mean no server was started for this run.
    if (qEnvironmentVariable("PGPORT").isEmpty()) {
        std::fprintf(stderr, "pg_grid_bench: sin servidor; ejecútelo bajo scripts/pg-test.sh\n");
        return 2;
    }
    if (!crear(filas)) return 1;

    // The run passes only if this interaction has gathered no messages by the end.
    suite::ScriptedInteraction ui;
    Sesion sesion(ui);
    QString conexion;
    const QString parametros = QStringLiteral("@Server=pg:%1:%2;@DbName=%3;@Usuario=%4;@Password=%5")
                                   .arg(qEnvironmentVariable("PGHOST", QStringLiteral("localhost")),
                                        qEnvironmentVariable("PGPORT"), kBase, qEnvironmentVariable("PGUSER"),
                                        qEnvironmentVariable("PGPASSWORD"));
    // Any result other than Conectado ends the run before anything is timed.
    if (IniciarSesion(sesion, parametros, conexion, ado::adUseClient) != ResultadoInicio::Conectado) {
        std::fprintf(stderr, "No se pudo conectar con el servidor\n");
        return 1;
    }
    KvDbGrid grid(sesion.db());
    // Column widths are made to depend only on the text's length, at 120 per character.
    grid.TextWidth = [](const QString& t) { return 120L * static_cast<long>(t.size()); };

    // Every repetition sets the page size and the SQL again and reloads, so each one measures a
    // full load.
    const double primera = medir(repeticiones, [&] {
        grid.setPageSize(100);
        grid.setSQL(kSelect);
        grid.LoadKvDBGrid();
    });
    const long paginas = grid.UltimaPagina();
    // A correct first page has 101 rows in MsFlexGrid (the page's 100 plus one) and a total equal
    // to the rows created.
    const bool primeraBien = grid.MsFlexGrid().Rows() == 101 && grid.TotalRegistros() == filas;
    const double pisoPrimera =
        piso(repeticiones, QStringLiteral("SELECT COUNT(*) FROM \"MV_TRANSMISIONESLOG\"; SELECT %1 FROM "
                                          "\"MV_TRANSMISIONESLOG\" LIMIT 100 OFFSET 0")
                               .arg(QString::fromLatin1(kColumnas)));

    // firstPage runs untimed before each repetition, so every timed lastPage is a real jump.
    const double ultima = medir(repeticiones, [&] { grid.lastPage(); }, [&] { grid.firstPage(); });
    // With 1,000,000 rows and, say, 10,000 pages, the last page holds 1,000,000 - 9,999·100 = 100
    // rows, so 101 are expected.
    const bool ultimaBien = grid.PaginaActual() == paginas &&
                            grid.MsFlexGrid().Rows() == 1 + static_cast<int>(filas - (paginas - 1) * 100);
    // The floor for the jump is a single page at OFFSET (paginas - 1)·100, which is 999,900 in
    // that example.
    const double pisoUltima = piso(repeticiones, QStringLiteral("SELECT %1 FROM \"MV_TRANSMISIONESLOG\" LIMIT 100 OFFSET %2")
                                                     .arg(QString::fromLatin1(kColumnas))
                                                     .arg((paginas - 1) * 100));

    std::printf("%ld filas, %d repeticiones (mediana)\n", filas, repeticiones);
    linea("LoadKvDBGrid hasta la primera página", primera, pisoPrimera);
    linea("salto a la última página", ultima, pisoUltima);
    std::printf("\npáginas %ld; primera %s; última %s; mensajes %zu\n", paginas, primeraBien ? "bien" : "MAL",
                ultimaBien ? "bien" : "MAL", ui.messages().size());
    // Printed so the grid's last statement can be compared with the floor query.
    std::printf("sentencia de la última página:\n  %s\n", qPrintable(grid.ultimaSentencia()));
    return primeraBien && ultimaBien && ui.messages().empty() ? 0 : 1;
}
