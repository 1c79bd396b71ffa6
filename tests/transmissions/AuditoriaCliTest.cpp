// An annulment stopped with Ctrl+C in cendral-cli still leaves its line in
// AUDITORIA.LOG, as stopped, with the records it did reset.
#include "support/QtPrinters.h"
#include "transmissions/Auditoria.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kEsperaMs = 20000;

QString programa() {
    const QString env = qEnvironmentVariable("CENDRAL_CLI");
    if (!env.isEmpty()) return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/app/cendral-cli"));
}

// A reader of the file beside the child.
class Lector {
public:
    explicit Lector(const QString& archivo, bool soloLectura = true) : nombre_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(kEsperaMs)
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

private:
    QString nombre_;
};

// Whether process `pid` holds SQLite's PENDING byte of the file: it waits in its COMMIT.
bool pendienteDe(int fd, qint64 pid) {
    struct flock l {};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0x40000000;
    l.l_len = 1;
    return fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_WRLCK && l.l_pid == pid;
}

TEST(AuditoriaCli, AnAnnulmentStoppedWithCtrlCIsRecordedAsStopped) {
    if (!QFileInfo(programa()).isExecutable()) GTEST_SKIP() << "cendral-cli no está construido";
    QTemporaryDir carpeta, casa;
    const QString db = carpeta.filePath("demo.db");
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("CENDRAL_HOME"), casa.path());
    {
        QProcess demo;
        demo.setProcessEnvironment(entorno);
        demo.start(programa(), {"demo", db, "--escala", "20"});
        ASSERT_TRUE(demo.waitForFinished(120000));
        ASSERT_EQ(demo.exitCode(), 0);
    }
    long enviados = 0;
    {
        Lector l(db);
        enviados = l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003").toLong();
        ASSERT_EQ(l.valor("PRAGMA journal_mode"), QStringLiteral("delete"));
    }
    ASSERT_GT(enviados, 500);
    {
        // Each reset record costs the child a little time (a trigger that only
        // reads): without it the child's commits came so close together that
        // the reader below, backing off in its busy wait, first got in after
        // the last of them, and the child was never caught between two.
        Lector w(db, false);
        ASSERT_TRUE(w.ejecutar(QStringLiteral("CREATE TABLE LENTO(x)")));
        ASSERT_TRUE(w.ejecutar(QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 30) INSERT INTO LENTO SELECT x FROM c")));
        ASSERT_TRUE(w.ejecutar(QStringLiteral(
            "CREATE TRIGGER LENTO_AL_ANULAR AFTER UPDATE ON MV_ASIENTOS BEGIN SELECT count(*) FROM LENTO a, LENTO b, LENTO c; END")));
    }

    // Small groups: the stop comes between two commits.
    entorno.insert(QStringLiteral("CENDRAL_ANULACION_GRUPO"), QStringLiteral("50"));
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::SeparateChannels);
    hijo.start(programa(), {"--db", db, "eliminar", "1003", "--tipo", "T", "--si"});
    ASSERT_TRUE(hijo.waitForStarted(kEsperaMs));
    struct AlSalir {
        QProcess& p;
        ~AlSalir() {
            if (p.state() == QProcess::NotRunning) return;
            p.kill();
            p.waitForFinished(kEsperaMs);
        }
    } alSalir{hijo};

    {
        // A read transaction held after a first group is committed keeps the
        // child waiting in its next COMMIT: the stop cannot come too late.
        const int fd = ::open(QFile::encodeName(db).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        Lector bloqueo(db);
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("BEGIN")));
            const QString quedan = bloqueo.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003");
            ASSERT_NE(quedan, QStringLiteral("?"));
            if (quedan.toLong() < enviados) break;
            ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("COMMIT")));
            ASSERT_EQ(hijo.state(), QProcess::Running);
            ASSERT_LT(reloj.elapsed(), kEsperaMs);
            QThread::msleep(2);
        }
        reloj.restart();
        while (!pendienteDe(fd, hijo.processId())) {
            ASSERT_EQ(hijo.state(), QProcess::Running);
            ASSERT_LT(reloj.elapsed(), kEsperaMs);
            QThread::msleep(5);
        }
        // Ctrl+C: the stop button.
        ASSERT_EQ(::kill(static_cast<pid_t>(hijo.processId()), SIGINT), 0);
        QThread::msleep(50);
        ASSERT_TRUE(bloqueo.ejecutar(QStringLiteral("COMMIT")));
        ::close(fd);
    }
    ASSERT_TRUE(hijo.waitForFinished(kEsperaMs));
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 1) << QString::fromLocal8Bit(hijo.readAllStandardError()).toStdString();

    long quedan = 0;
    {
        Lector l(db);
        quedan = l.valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRANSMISION = 1003").toLong();
        EXPECT_EQ(l.valor("SELECT ifnull(ANULADO, 0) FROM MV_TRANSMISIONES WHERE Tipo = 'T' AND transmision = 1003"), "0");
    }
    QFile f(auditoria::ruta(casa.path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1);
    const std::optional<auditoria::Linea> l = auditoria::leer(lineas[0]);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->tipo, "Transmisión");
    EXPECT_EQ(l->codigo, "1003");
    EXPECT_EQ(l->resultado, auditoria::kDetenida);
    EXPECT_EQ(l->base, db);
    // The records it did reset in the first table, as the table now shows.
    EXPECT_TRUE(l->registros.startsWith(QStringLiteral("MV_ASIENTOS: %1").arg(enviados - quedan)))
        << l->registros.toStdString();
}

}  // namespace
