// Times the paged grid on a large MV_TRANSMISIONESLOG: LoadKvDBGrid to the
// first page, a jump to the last page and a search over all pages, each
// beside its floor measured with SQLite's own API on the same file (COUNT(*)
// and one LIMIT/OFFSET page query).
//
//   grid_bench [ARCHIVO] [--filas N] [--repeticiones N]
//
// Without ARCHIVO (or when it does not exist) a file with N rows (default
// 1,000,000) is made with one INSERT ... WITH RECURSIVE, shaped like the demo
// database's table; `cendral-cli demo ARCHIVO --escala 1000` makes a comparable one.
#include "database/DB_Dll.h"
#include "grid/KvDbGrid.h"
#include "suitelib/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// The query handed to the grid; Nro is renamed Transmision in the grid's header.
const QString kSelect = QStringLiteral("SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG");
// The floor queries read the columns the grid selects, plus ID.
const char* kColumnas = "Nro, Tabla, TC, Fecha, Registros, Importe, ID";

// Builds the table in one insert statement and returns false at the first failing step.
bool crearArchivo(const QString& archivo, long filas) {
    std::printf("Creando %s con %ld filas...\n", qPrintable(archivo), filas);
    bool ok = true;
    {
        // A named connection, closed and removed before returning so it does not clash with later
        // ones.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crear"));
        db.setDatabaseName(archivo);
        ok = db.open();
        QSqlQuery q(db);
        // With the journal and synchronous writes off, the bulk insert skips its safety writes.
        // Row i gets ID i, Nro 1 + i / 33, Tabla MV_TABLA followed by i % 33, and no TC on every
        // tenth row. For example, i = 70 has Nro 3, Tabla MV_TABLA4 and a NULL TC. The index is
        // built after the rows.
        const QStringList sentencias = {
            QStringLiteral("PRAGMA journal_mode=OFF"),
            QStringLiteral("PRAGMA synchronous=OFF"),
            QStringLiteral("CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER NOT NULL, NroRecep INTEGER, "
                           "TIPO VARCHAR(1) NOT NULL COLLATE NOCASE, Tabla VARCHAR(50) COLLATE NOCASE, TC VARCHAR(4), "
                           "Fecha DATE, Registros INTEGER, Importe DECIMAL(18,2), RegistrosEnviados INTEGER, "
                           "ImporteEnviado DECIMAL(18,2))"),
            QStringLiteral("INSERT INTO MV_TRANSMISIONESLOG WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) SELECT i, 1 + i / 33, NULL, 'T', 'MV_TABLA' || (i % 33), "
                           "CASE WHEN i % 10 = 0 THEN NULL ELSE 'TC' || (i % 7) END, "
                           "date('2020-01-01', '+' || (i / 1000) || ' days'), i % 500, (i % 100000) * 1.25, i % 500, "
                           "(i % 100000) * 1.25 FROM n")
                .arg(filas),
            QStringLiteral("CREATE INDEX IX_MV_TRANSMISIONESLOG_NRO ON MV_TRANSMISIONESLOG (Nro, TIPO)"),
        };
        // After a failure, the remaining statements are skipped rather than run.
        for (const QString& s : sentencias) {
            if (ok && !q.exec(s)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(s), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        // The inner block ends db and q before removeDatabase, which needs no live handle on the
        // connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crear"));
    return ok;
}

// Median of `n` runs of `fn`, in milliseconds; `antes` runs untimed before each.
double medir(int n, const std::function<void()>& fn, const std::function<void()>& antes = {}) {
    std::vector<double> tiempos;
    for (int i = 0; i < n; ++i) {
        if (antes) antes();
        QElapsedTimer t;
        t.start();
        fn();
        tiempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

// Runs a query to its last row with SQLite's own API.
long correr(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", texto.constData(), sqlite3_errmsg(db));
        return -1;
    }
    long filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        ++filas;
    }
    sqlite3_finalize(st);
    return filas;
}

// First column of the first row, as text.
QString escalar(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    QString valor;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return valor;
}

// The ratio is printed as 0 when the floor is not positive.
void linea(const char* que, double ms, double piso) {
    std::printf("%-44s %9.1f ms   piso %8.1f ms   %5.1fx\n", que, ms, piso, piso > 0 ? ms / piso : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    long filas = 1000000;
    int repeticiones = 5;
    QString archivo;
    // Any argument that is not an option is taken as the file, and the last one wins.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--filas") && i + 1 < args.size())
            filas = args[++i].toLong();
        else if (args[i] == QLatin1String("--repeticiones") && i + 1 < args.size())
            repeticiones = std::max(1, args[++i].toInt());
        else
            archivo = args[i];
    }
    // The row count is part of the default name, so runs of other sizes do not reuse one another's
    // file.
    if (archivo.isEmpty()) archivo = QDir::temp().filePath(QStringLiteral("grid_bench_%1.db").arg(filas));
    // An existing file is used as it is. --filas only shapes a file being made, and total below is
    // counted from the file itself.
    if (!QFileInfo::exists(archivo) && !crearArchivo(archivo, filas)) return 1;

    sqlite3* crudo = nullptr;
    // A read-only handle of SQLite's own, used only for the floors.
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &crudo, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    const long total = static_cast<long>(escalar(crudo, "SELECT COUNT(*) FROM MV_TRANSMISIONESLOG").toLongLong());
    // The search text: the table name of the middle row (about 1 row in 33).
    const QString buscado =
        escalar(crudo, QByteArray("SELECT Tabla FROM MV_TRANSMISIONESLOG WHERE ID >= ") + QByteArray::number(total / 2) + " LIMIT 1");
    std::printf("Archivo %s: %ld filas; %d repeticiones (mediana); búsqueda de \"%s\" en Tabla\n\n", qPrintable(archivo), total,
                repeticiones, qPrintable(buscado));

    suite::ScriptedInteraction ui;
    DB_Dll db(ui);
    // The grid reads through the program's own database layer, opened on the same file.
    db.OpenServerADODB(false, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=;Pwd=;").arg(archivo), false,
                       false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "No se pudo abrir %s\n", qPrintable(archivo));
        return 1;
    }
    KvDbGrid grid(db);
    // A fixed width of 120 per character, so column sizing does not depend on any font.
    grid.TextWidth = [](const QString& t) { return 120L * static_cast<long>(t.size()); };

    // LoadKvDBGrid to the first page shown.
    const double primera = medir(repeticiones, [&] {
        grid.setPageSize(100);
        grid.setSQL(kSelect);
        grid.LoadKvDBGrid();
    });
    const long paginas = grid.UltimaPagina();
    // The 101 rows are the 100 of a full page plus one more row the grid holds; the last-page
    // check adds the same 1.
    const bool primeraBien = grid.MsFlexGrid().Rows() == 101 && grid.TotalRegistros() == total;
    const QString pisoConteo = QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG");
    const QString pisoPagina1 = QStringLiteral("SELECT %1 FROM MV_TRANSMISIONESLOG LIMIT 100 OFFSET 0").arg(kColumnas);
    const double pisoPrimera = medir(repeticiones, [&] {
        correr(crudo, pisoConteo);
        correr(crudo, pisoPagina1);
    });
    // COUNT(*) alone, to show how much of the first floor it accounts for.
    const double soloConteo = medir(repeticiones, [&] { correr(crudo, pisoConteo); });

    // A jump to the last page.
    const double ultima = medir(repeticiones, [&] { grid.lastPage(); }, [&] { grid.firstPage(); });
    // The last page holds total minus the rows of the earlier pages. If 1000050 rows give 10001
    // pages, the last holds 50 rows, so the grid shows 51.
    const bool ultimaBien = grid.PaginaActual() == paginas &&
                            grid.MsFlexGrid().Rows() == 1 + static_cast<int>(total - (paginas - 1) * 100);
    const QString pisoUltimaSql =
        QStringLiteral("SELECT %1 FROM MV_TRANSMISIONESLOG LIMIT 100 OFFSET %2").arg(kColumnas).arg((paginas - 1) * 100);
    // OFFSET makes SQLite step past every earlier row before returning the page.
    const double pisoUltima = medir(repeticiones, [&] { correr(crudo, pisoUltimaSql); });

    // A search over all pages on one field: count and first page.
    const double busqueda = medir(
        repeticiones,
        [&] {
            grid.setSearchText(buscado);
            grid.search();
        },
        [&] {
            // From page 1 without a search: the search then shows its first page.
            grid.firstPage();
            grid.toolbarButton(QStringLiteral("ACTUALIZAR"));
            grid.setFind(2);
            grid.chooseSearchField(static_cast<int>(grid.CboFiltroCampo().items.indexOf(QStringLiteral("Tabla"))));
        });
    // The count the grid reports after the last search it ran.
    const long encontrados = grid.TotalRegistros();
    // The floor's filter: a LIKE matching the text anywhere in Tabla.
    const QString condicion = QStringLiteral(" WHERE Tabla LIKE '%") + buscado + QStringLiteral("%'");
    const double pisoBusqueda = medir(repeticiones, [&] {
        correr(crudo, QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG") + condicion);
        correr(crudo, QStringLiteral("SELECT %1 FROM MV_TRANSMISIONESLOG").arg(kColumnas) + condicion + QStringLiteral(" LIMIT 100"));
    });

    linea("LoadKvDBGrid hasta la primera página", primera, pisoPrimera);
    std::printf("%-44s %9s      (COUNT(*) solo %.1f ms)\n", "", "", soloConteo);
    linea("salto a la última página", ultima, pisoUltima);
    linea("búsqueda en todas las páginas (Tabla)", busqueda, pisoBusqueda);
    // Any message the grid raised through the scripted interaction fails the run.
    std::printf("\npáginas %ld; primera %s; última %s; encontrados %ld; mensajes %zu\n", paginas, primeraBien ? "bien" : "MAL",
                ultimaBien ? "bien" : "MAL", encontrados, ui.messages().size());
    std::printf("sentencia de la primera página de la búsqueda:\n  %s\n", qPrintable(grid.ultimaSentencia()));
    sqlite3_close(crudo);
    // Exit 0 only when both page checks held and no message was raised.
    return primeraBien && ultimaBien && ui.messages().empty() ? 0 : 1;
}
