// A connection opened for reading cannot write, whatever its statements say.
#include "ado/AdoError.h"
#include "ado/Connection.h"
#include "support/TempDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Returns the file's bytes for a before/after comparison, or an empty array when the file cannot
// be opened.
QByteArray contenido(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ConnectionMode, ReadModeRefusesEveryWriteAndCannotBeTurnedOff) {
    testsupport::TempDb db;
    db.exec({"CREATE TABLE T (ID INTEGER PRIMARY KEY, N VARCHAR(10))", "INSERT INTO T VALUES (1, 'uno')"});
    const QByteArray antes = contenido(db.path());
    // Hidden files are included, so a journal or side file that the connection leaves behind shows
    // up as a difference at the end.
    const QStringList antesCarpeta = QDir(db.folder()).entryList(QDir::Files | QDir::Hidden);

    ado::Connection cnn;
    // Mode is set before Open; the check after Open confirms that opening keeps it.
    cnn.SetMode(ado::adModeRead);
    cnn.Open(db.sqliteConnString());
    EXPECT_EQ(cnn.Mode(), ado::adModeRead);
    // Reading works.
    auto rs = cnn.Execute(QStringLiteral("SELECT N FROM T WHERE ID = 1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("uno"));
    rs.reset();

    // A statement that would lift a per-connection guard changes nothing here.
    try {
        cnn.Execute(QStringLiteral("PRAGMA query_only = 0"));
    } catch (const ado::AdoError&) {
    }
    // The ATTACH target lives in the same folder; attaching would create it, which is why its
    // absence is checked afterwards.
    const QString copia = QDir(db.folder()).filePath(QStringLiteral("otra.db"));
    const QStringList escrituras = {
        QStringLiteral("DELETE FROM T"),
        QStringLiteral("UPDATE T SET N = 'dos'"),
        QStringLiteral("INSERT INTO T VALUES (2, 'dos')"),
        QStringLiteral("DROP TABLE T"),
        QStringLiteral("CREATE TABLE U (A INTEGER)"),
        QStringLiteral("ATTACH DATABASE '%1' AS otra").arg(copia),
    };
    for (const QString& sql : escrituras) {
        SCOPED_TRACE(sql.toStdString());
        // Each write must throw and also leave at least one provider error in the connection's
        // collection.
        EXPECT_THROW(cnn.Execute(sql), ado::AdoError);
        EXPECT_GT(cnn.GetErrors().Count(), 0);
    }
    cnn.Close();

    // Checked after Close: file bytes, folder listing and row count, the count read through TempDb
    // rather than cnn.
    EXPECT_EQ(contenido(db.path()), antes);
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files | QDir::Hidden), antesCarpeta);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("1"));
}

TEST(ConnectionMode, DefaultModeWrites) {
    testsupport::TempDb db;
    db.exec({"CREATE TABLE T (ID INTEGER PRIMARY KEY)"});
    ado::Connection cnn;
    // A new connection reports adModeUnknown, and opening with that mode leaves writes allowed.
    EXPECT_EQ(cnn.Mode(), ado::adModeUnknown);
    cnn.Open(db.sqliteConnString());
    long afectados = 0;
    // The optional second argument receives the number of rows the statement affected.
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1)"), &afectados);
    EXPECT_EQ(afectados, 1);
    cnn.Close();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("1"));
}

}  // namespace
