// cendral-cli eliminar, run as a child process on demo databases: what it
// asks and refuses, and an annulment killed halfway that loses nothing.
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <map>

namespace {

// The longest any wait on the child may take.
constexpr int kEsperaMs = 20000;

// The tool beside the tests in the build tree, or where CENDRAL_CLI says.
QString programa() {
    const QString env = qEnvironmentVariable("CENDRAL_CLI");
    if (!env.isEmpty()) return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/app/cendral-cli"));
}

struct Corrida {
    int estado = -1;
    QString salida;
    QString errores;
};

Corrida correr(const QStringList& args, int esperaMs = 120000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa(), args);
    p.closeWriteChannel();
    Corrida c;
    if (!p.waitForFinished(esperaMs)) {
        p.kill();
        p.waitForFinished();
        return c;
    }
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.salida = QString::fromLocal8Bit(p.readAllStandardOutput());
    c.errores = QString::fromLocal8Bit(p.readAllStandardError());
    return c;
}

// Reads the file while the child writes it; a busy moment is waited out.
class Lector {
public:
    // `esperaMs`: how long a statement waits out the child's locks. Without
    // `soloLectura` it can also roll back the journal a killed child left.
    explicit Lector(const QString& archivo, bool soloLectura = true, int esperaMs = 10000)
        : nombre_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(esperaMs)
                                 .arg(soloLectura ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        EXPECT_TRUE(db.open());
    }
    ~Lector() {
        QSqlDatabase::database(nombre_).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    QString valor(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(nombre_));
        if (!q.exec(sql) || !q.next()) return QStringLiteral("?");
        return q.value(0).toString();
    }
    bool ejecutar(const QString& sql) const { return QSqlQuery(QSqlDatabase::database(nombre_)).exec(sql); }
    // table -> rowid -> TRANSMISION, for the tables the annulment walks.
    std::map<QString, std::map<qlonglong, qlonglong>> marcas() const {
        static const char* const tablas[] = {
            "MV_ASIENTOS",      "MV_ASIENTOSCCOSTO", "MV_APLICACION",     "V_MA_PRECIOS",     "V_MA_ARTICULOS",
            "MA_CUENTAS",       "MA_CUENTASADIC",    "V_TA_VENDEDORES",   "V_TA_MOTIVOCPRA",  "V_TA_MOTIVOVTA",
            "V_TA_CPRA_VTA",    "V_TA_PERCEPCION",   "V_TA_CATEGORIA",    "TA_ESTADOS",       "V_TA_BANCOS",
            "TA_PAISES",        "TA_TIPODOCUMENTO",  "TA_COMPROBANTES",   "V_TA_CPTE",        "MV_EJERCICIOS",
            "TA_CONFIGURACION", "TA_CCOSTO",         "V_MV_CPTEACCIONES", "V_MV_CPTE",        "V_MV_CPTEINSUMOS",
            "V_MV_CPTETAREAS",  "V_MV_CPTETERCEROS", "V_MV_CPTE_OBSERV",  "C_MV_CPTE",        "C_MV_CPTEINSUMOS",
            "C_MV_CPTETAREAS",  "C_MV_CPTE_OBSERV",  "V_MV_STOCK",        "AUX_MV_APLICACION_TR",
        };
        std::map<QString, std::map<qlonglong, qlonglong>> m;
        for (const char* t : tablas) {
            QSqlQuery q(QSqlDatabase::database(nombre_));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT rowid, TRANSMISION FROM %1").arg(t))) << t;
            auto& filas = m[QString::fromLatin1(t)];
            while (q.next()) filas[q.value(0).toLongLong()] = q.value(1).toLongLong();
        }
        return m;
    }

private:
    QString nombre_;
};

// Who holds the write lock on SQLite's PENDING byte of a file. The file stays
// open as long as the object: closing any descriptor of a file drops every
// POSIX lock the process holds on it, SQLite's too.
class BytePendiente {
public:
    explicit BytePendiente(const QString& archivo) : fd_(::open(QFile::encodeName(archivo).constData(), O_RDONLY)) {
        EXPECT_GE(fd_, 0);
    }
    ~BytePendiente() {
        if (fd_ >= 0) ::close(fd_);
    }
    BytePendiente(const BytePendiente&) = delete;
    BytePendiente& operator=(const BytePendiente&) = delete;
    bool de(qint64 pid) const {
        struct flock l {};
        l.l_type = F_RDLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000000;  // SQLite's PENDING_BYTE
        l.l_len = 1;
        return fd_ >= 0 && ::fcntl(fd_, F_GETLK, &l) == 0 && l.l_type == F_WRLCK && l.l_pid == pid;
    }

private:
    int fd_;
};

struct EliminarCli : ::testing::Test {
    QTemporaryDir carpeta;
    QString demo(int escala) {
        const QString archivo = carpeta.filePath(QStringLiteral("demo%1.db").arg(escala));
        const Corrida c = correr({"demo", archivo, "--escala", QString::number(escala)});
        EXPECT_EQ(c.estado, 0) << c.errores.toStdString();
        return archivo;
    }
    void SetUp() override {
        if (!QFileInfo(programa()).isExecutable()) GTEST_SKIP() << "cendral-cli no está construido: " << programa().toStdString();
    }
};

TEST_F(EliminarCli, AsksRefusesAndReports) {
    const QString db = demo(1);
    {
        Lector l(db);
        ASSERT_EQ(l.valor("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE transmision = 1001"), QStringLiteral("1"));
    }
    // A reception with the number of a transmission: the code alone is ambiguous.
    {
        QSqlDatabase w = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escritor"));
        w.setDatabaseName(db);
        ASSERT_TRUE(w.open());
        QSqlQuery(w).exec("INSERT INTO MV_TRANSMISIONES VALUES ('E', 1001, '2026-03-09', '10:00:00', NULL, 3, NULL, "
                          "'Lucas', '', 0)");
        w.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escritor"));
    const auto contar = [&] { return Lector(db).valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1001"); };
    const QString antes = contar();
    ASSERT_NE(antes, QStringLiteral("0"));

    Corrida c = correr({"--db", db, "eliminar", "1001", "--si"});
    EXPECT_EQ(c.estado, 2);
    EXPECT_TRUE(c.errores.contains("varias clases")) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("--tipo T  Transmisión  02/03/2026")) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("--tipo E  Recepción  09/03/2026")) << c.errores.toStdString();
    EXPECT_EQ(contar(), antes);

    // Without --si and without a terminal the answer is No.
    c = correr({"--db", db, "eliminar", "1001", "--tipo", "T"});
    EXPECT_EQ(c.estado, 1);
    EXPECT_TRUE(c.errores.contains("ATENCIÓN: Está seguro que desea eliminar la transmisión de datos seleccionada?"));
    EXPECT_EQ(contar(), antes);

    c = correr({"--db", db, "eliminar", "1001", "--tipo", "t", "--si"});
    EXPECT_EQ(c.estado, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("Transmisión 1001 anulada")) << c.errores.toStdString();
    EXPECT_EQ(contar(), QStringLiteral("0"));

    // Annulled: no longer in the list, so no longer found.
    c = correr({"--db", db, "eliminar", "1001", "--tipo", "T", "--si"});
    EXPECT_EQ(c.estado, 1);
    EXPECT_TRUE(c.errores.contains("los anulados no se listan"));

    c = correr({"--db", db, "eliminar", "uno"});
    EXPECT_EQ(c.estado, 2);
}

TEST_F(EliminarCli, RecordsToLookAtAndRecordsThatKeepTheNumberHaveTheirOwnExitStatus) {
    const QString db = demo(1);
    {
        // 1001 sends a record without key values; 1008 a record of a table
        // that lacks a key column.
        QSqlDatabase w = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escritor"));
        w.setDatabaseName(db);
        ASSERT_TRUE(w.open());
        for (const char* sql : {
                 "DROP TABLE V_TA_VENDEDORES",
                 "CREATE TABLE V_TA_VENDEDORES (IDVENDEDOR INTEGER, NOMBRE NVARCHAR(60), TRANSMISION INTEGER)",
                 "INSERT INTO V_TA_VENDEDORES VALUES (NULL, 'sin clave', 1001)",
                 "INSERT INTO V_TA_VENDEDORES VALUES (7, 'con clave', 1001)",
                 "DROP TABLE V_TA_CPTE",
                 "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4), DESCRIPCION NVARCHAR(60), TRANSMISION INTEGER)",
                 "INSERT INTO V_TA_CPTE VALUES ('FA', 'sin talonario', 1008)",
             })
            ASSERT_TRUE(QSqlQuery(w).exec(QString::fromLatin1(sql))) << sql;
        w.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escritor"));

    // Done and marked, with a record the operator must look at: status 4.
    Corrida c = correr({"--db", db, "eliminar", "1001", "--tipo", "T", "--si"});
    EXPECT_EQ(c.estado, 4) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("Aviso al Operador: Algunos registros conservan el número de la transmisión 1001:"))
        << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("1 sin valores de clave que los identifiquen, que no se actualizaron (V_TA_VENDEDORES: 1)."));
    EXPECT_TRUE(c.errores.contains("Transmisión 1001 anulada"));
    {
        Lector l(db);
        EXPECT_EQ(l.valor("SELECT group_concat(NOMBRE || '=' || TRANSMISION) FROM V_TA_VENDEDORES"),
                  QStringLiteral("sin clave=1001,con clave=0"));
        EXPECT_EQ(l.valor("SELECT ANULADO FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1001"),
                  QStringLiteral("1"));
    }

    // Records that keep the number: not marked, status 1, still in the list.
    c = correr({"--db", db, "eliminar", "1008", "--tipo", "T", "--si"});
    EXPECT_EQ(c.estado, 1) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("Aviso al Operador: La transmisión 1008 no se marcó como anulada"))
        << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains("  V_TA_CPTE: 1 registro; la tabla no tiene la columna clave TALONARIO"));
    EXPECT_TRUE(c.errores.contains("la transmisión 1008 no se marcó como anulada y sigue en la lista"));
    {
        Lector l(db);
        EXPECT_EQ(l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1008"), QStringLiteral("0"));
        EXPECT_EQ(l.valor("SELECT ifnull(ANULADO, 0) FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1008"),
                  QStringLiteral("0"));
    }
    const Corrida lista = correr({"--db", db, "listar"});
    EXPECT_TRUE(lista.salida.contains(QRegularExpression(QStringLiteral("\\b1008\\b")))) << lista.salida.toStdString();

    // The statuses are in the help.
    const Corrida ayuda = correr({"eliminar", "--help"});
    EXPECT_TRUE(ayuda.salida.contains("  4  transmisión anulada, pero con registros sin valores de clave"))
        << ayuda.salida.toStdString();
    EXPECT_TRUE(correr({"--help"}).salida.contains("  4  hecho, con registros que hay que revisar"));
}

TEST_F(EliminarCli, AKilledAnnulmentLosesNothingAndARunAgainFinishesIt) {
    const QString db = demo(20);
    std::map<QString, std::map<qlonglong, qlonglong>> antes;
    long enviados = 0;
    {
        Lector l(db);
        antes = l.marcas();
        enviados = l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003").toLong();
    }
    ASSERT_GT(enviados, 500);

    {
        // The child must wait for a reader to commit: rollback-journal mode,
        // not WAL, where writers and readers do not wait for each other.
        Lector l(db);
        ASSERT_EQ(l.valor("PRAGMA journal_mode"), QStringLiteral("delete"));
    }

    {
        // Each reset record costs the child a little time (a trigger that only
        // reads), so a group's commit cannot be followed by all the others
        // before this test gets to look: on a fast machine they came all at once.
        Lector w(db, false, kEsperaMs);
        ASSERT_TRUE(w.ejecutar(QStringLiteral("CREATE TABLE LENTO(x)")));
        ASSERT_TRUE(w.ejecutar(QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 30) INSERT INTO LENTO SELECT x FROM c")));
        ASSERT_TRUE(w.ejecutar(QStringLiteral(
            "CREATE TRIGGER LENTO_AL_ANULAR AFTER UPDATE ON MV_ASIENTOS BEGIN SELECT count(*) FROM LENTO a, LENTO b, LENTO c; END")));
    }

    // Small groups: many commits, so the kill lands between two of them.
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("CENDRAL_ANULACION_GRUPO"), QStringLiteral("50"));
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::SeparateChannels);
    hijo.start(programa(), {"--db", db, "eliminar", "1003", "--tipo", "T", "--si"});
    ASSERT_TRUE(hijo.waitForStarted(kEsperaMs));
    // Whatever goes wrong below, the child does not outlive the test.
    const auto matar = [&] {
        if (hijo.state() == QProcess::NotRunning) return;
        hijo.kill();  // SIGKILL: no handler, no cleanup
        hijo.waitForFinished(kEsperaMs);
    };
    struct AlSalir {
        std::function<void()> f;
        ~AlSalir() { f(); }
    } alSalir{matar};

    {
        // Once a first group is committed, a read transaction is kept open:
        // its SHARED lock holds the child's next COMMIT (which needs the
        // file to itself) in its busy wait, so the kill cannot come too late.
        // Polling inside the transaction leaves no gap between the two.
        const BytePendiente pendiente(db);  // closed after the lock is let go: closing drops a process's locks
        Lector bloqueo(db, true, kEsperaMs);
        QElapsedTimer reloj;
        reloj.start();
        bool retenido = false;
        while (!retenido) {
            ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("BEGIN")));
            const QString quedan = bloqueo.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003");
            ASSERT_NE(quedan, QStringLiteral("?")) << "could not read the database during the annulment";
            retenido = quedan.toLong() < enviados;
            if (retenido) break;
            ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("COMMIT")));
            ASSERT_EQ(hijo.state(), QProcess::Running)
                << "the child ended before committing anything: "
                << QString::fromLocal8Bit(hijo.readAllStandardError()).toStdString();
            ASSERT_LT(reloj.elapsed(), kEsperaMs) << "no group of the annulment was committed within "
                                                  << kEsperaMs / 1000 << " s";
            QThread::msleep(2);
        }
        ASSERT_EQ(bloqueo.valor("SELECT ifnull(ANULADO, 0) FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1003"),
                  QStringLiteral("0"))
            << "the annulment ended before the lock was taken";

        // The child waits in its COMMIT once it holds SQLite's PENDING byte
        // (a write lock other processes see; a reader of this process would
        // not, SQLite shares one lock among a process's connections).
        reloj.restart();
        while (!pendiente.de(hijo.processId())) {
            ASSERT_EQ(hijo.state(), QProcess::Running)
                << "the child ended while a reader held the file: "
                << QString::fromLocal8Bit(hijo.readAllStandardError()).toStdString();
            ASSERT_LT(reloj.elapsed(), kEsperaMs) << "the child did not come to wait for the lock within "
                                                  << kEsperaMs / 1000 << " s";
            QThread::msleep(5);
        }
        matar();
        ASSERT_EQ(hijo.state(), QProcess::NotRunning) << "the child could not be killed";
        EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);
        ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("COMMIT")));
    }

    {
        // Read-write: the journal the killed child left is rolled back first.
        Lector l(db, false, kEsperaMs);
        const auto despues = l.marcas();
        const long quedan = l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003").toLong();
        ASSERT_LT(quedan, enviados) << "nothing was committed before the kill";
        EXPECT_EQ(l.valor("SELECT ifnull(ANULADO, 0) FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1003"),
                  QStringLiteral("0"));
        long reseteados = 0, pendientes = 0;
        for (const auto& [tabla, filas] : antes) {
            const auto& ahora = despues.at(tabla);
            for (const auto& [rowid, marca] : filas) {
                const auto it = ahora.find(rowid);
                if (marca != 1003) {
                    // Other transmissions' records, and unsent ones, untouched.
                    ASSERT_TRUE(it != ahora.end() && it->second == marca) << tabla.toStdString() << ' ' << rowid;
                } else if (tabla == QLatin1String("AUX_MV_APLICACION_TR")) {
                    (it == ahora.end() ? reseteados : pendientes)++;  // deleted or still there
                } else if (tabla == QLatin1String("MV_APLICACION")) {
                    EXPECT_EQ(it->second, 1003);
                } else {
                    ASSERT_TRUE(it != ahora.end() && (it->second == 0 || it->second == 1003)) << tabla.toStdString();
                    (it->second == 0 ? reseteados : pendientes)++;
                }
            }
        }
        EXPECT_GT(reseteados, 0);
        EXPECT_GT(pendientes, 0) << "the annulment ended before the kill";
    }
    // Still in the list, so the same command finds it again.
    {
        const Corrida lista = correr({"--db", db, "listar"});
        EXPECT_EQ(lista.estado, 0) << lista.errores.toStdString();
        EXPECT_TRUE(lista.salida.contains(QRegularExpression(QStringLiteral("\\b1003\\b")))) << lista.salida.toStdString();
    }

    const Corrida otra = correr({"--db", db, "eliminar", "1003", "--tipo", "T", "--si"});
    EXPECT_EQ(otra.estado, 0) << otra.errores.toStdString();
    Lector l(db);
    const auto fin = l.marcas();
    for (const auto& [tabla, filas] : antes) {
        if (tabla == QLatin1String("MV_APLICACION")) continue;
        for (const auto& [rowid, marca] : filas) {
            const auto it = fin.at(tabla).find(rowid);
            if (tabla == QLatin1String("AUX_MV_APLICACION_TR")) {
                EXPECT_EQ(it != fin.at(tabla).end(), marca != 1003) << rowid;
            } else {
                ASSERT_TRUE(it != fin.at(tabla).end());
                EXPECT_EQ(it->second, marca == 1003 ? 0 : marca) << tabla.toStdString() << ' ' << rowid;
            }
        }
    }
    EXPECT_EQ(l.valor("SELECT ANULADO FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1003"), QStringLiteral("1"));
}

TEST_F(EliminarCli, TheQuestionTellsTheCountsTheDeletionThenMatches) {
    const QString db = demo(1);
    // A transmission: the question, its counts on the next line, then what was done.
    Corrida c = correr({"--db", db, "eliminar", "1003", "--tipo", "T", "--si"});
    ASSERT_EQ(c.estado, 0) << c.errores.toStdString();
    const QRegularExpression pregunta(QStringLiteral(
        "ATENCIÓN: Está seguro que desea eliminar la transmisión de datos seleccionada\\?\n"
        "Se devolverán a 0 ([0-9.]+) registros de [0-9]+ tablas; se eliminarán ([0-9.]+) aplicaciones enviadas\\.\n"));
    const QRegularExpressionMatch q = pregunta.match(c.errores);
    ASSERT_TRUE(q.hasMatch()) << c.errores.toStdString();
    const QString hecho = QStringLiteral("Transmisión 1003 anulada: %1 registros volvieron a 0 y se eliminaron %2 "
                                         "aplicaciones enviadas.")
                              .arg(q.captured(1).remove('.'), q.captured(2).remove('.'));
    EXPECT_TRUE(c.errores.contains(hecho)) << c.errores.toStdString();

    // A reception: the entries it brought, then gone.
    Lector l(db);
    const QString asientos = l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 5001");
    ASSERT_NE(asientos, QStringLiteral("0"));
    QString contados = asientos;  // as the question writes it: 1.234
    for (qsizetype i = contados.size() - 3; i > 0; i -= 3) contados.insert(i, QLatin1Char('.'));
    c = correr({"--db", db, "eliminar", "5001", "--si"});
    ASSERT_EQ(c.estado, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.errores.contains(QStringLiteral("ATENCIÓN: Está seguro que desea eliminar la recepción de datos "
                                                  "seleccionada?\nSe eliminarán %1 asientos que trajo la recepción.\n")
                                       .arg(contados)))
        << c.errores.toStdString();
    EXPECT_EQ(l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 5001"), QStringLiteral("0"));
}

}  // namespace
