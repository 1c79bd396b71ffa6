// AUDITORIA.LOG: one line for every confirmed deletion, whatever it came to.
#include "AnnulFixture.h"
#include "transmissions/Auditoria.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/EliminarSeleccion.h"

#include <QFile>

namespace {

using prueba::catalogoEsperado;

// Fixture that deletes one listed exchange through a ControlCendral and reads back the audit lines
// the deletion appends to the file under the session's program folder.
struct Auditar : prueba::BaseAnulacion {
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        // The schema and rows go in one transaction. MV_ASIENTOS then gains a RECEPCION column as
        // its last column, so the extra row, whose last value is 7, belongs to reception 7 and
        // gives that reception an entry to delete.
        base.exec(QStringList{"BEGIN"} + esquema() + filas() +
                  QStringList{
                      "ALTER TABLE MV_ASIENTOS ADD COLUMN RECEPCION INTEGER NOT NULL DEFAULT 0",
                      "INSERT INTO MV_ASIENTOS VALUES ('r1', 1, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      "COMMIT",
                  });
        conectar(false);
        control = std::make_unique<ControlCendral>(sesion);
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against a
        // controller that failed to load.
        ASSERT_TRUE(control->Cargar(parametros()));
        // Fills the list that eliminar() searches by type and code.
        control->CargarTransmisiones();
    }
    QString archivo() const { return auditoria::ruta(sesion.carpetaPrograma); }
    QStringList lineas() const {
        QFile f(archivo());
        // A missing or unreadable file reads as no lines, which is how the tests see that nothing
        // was recorded.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // SkipEmptyParts drops the empty piece after the final newline, so size() is the number of
        // records.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Selects the first listed item whose type label and code both match, queues the answer to the
    // confirmation question (Yes by default) and runs the deletion. An unlisted exchange fails the
    // test and returns a default-built result.
    ResultadoEliminacion eliminar(const QString& etiqueta, const QString& codigo, int respuesta = suite::vbYes) {
        for (size_t i = 0; i < control->items().size(); ++i)
            if (control->items()[i].tipo() == etiqueta && control->items()[i].codigo() == codigo) {
                control->Seleccionar(static_cast<int>(i));
                ui.messageAnswers = {respuesta};
                return EliminarIntercambioSeleccionado(*control);
            }
        ADD_FAILURE() << "no listed " << etiqueta.toStdString() << ' ' << codigo.toStdString();
        return {};
    }
    // The columns after the moment of line `n`, from TIPO on.
    QStringList columnas(int n) const {
        // value(n) gives an empty string past the last line, and leer rejects empty text, so a
        // missing line yields an empty list.
        const std::optional<auditoria::Linea> l = auditoria::leer(lineas().value(n));
        if (!l) return {};
        // The recorded moment must fall within 120 seconds of now, before or after.
        EXPECT_LE(qAbs(l->momento.secsTo(QDateTime::currentDateTime())), 120);
        EXPECT_EQ(l->servidor, "sqlite");
        EXPECT_EQ(l->base, base.path());
        return {l->tipo, l->codigo, l->resultado, l->registros};
    }
};

TEST_F(Auditar, AnAnnulmentIsRecordedWithItsRecordsPerTable) {
    // A password is put on the database session, and the last check proves no part of it reaches
    // the log line.
    sesion.db().gUserPassWord = "secreto-de-prueba";
    const ResultadoEliminacion r = eliminar("Transmisión", "7");
    ASSERT_TRUE(r.anulacion.marcada);
    ASSERT_EQ(lineas().size(), 1);
    // Every table of the catalogue had three records of transmission 7.
    QStringList porTabla;
    long suma = 0;
    // Expected records column: each catalogue table with 3 records, joined by "; ", then the
    // applications. For two tables A and B this gives "A: 3; B: 3; aplicaciones: 2".
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) porTabla << QStringLiteral("%1: 3").arg(t.tabla);
    // The per-table counts must add up to the total the result reports.
    for (const RegistrosTabla& t : r.anulacion.porTabla) suma += t.registros;
    EXPECT_EQ(suma, r.anulacion.registros);
    EXPECT_EQ(columnas(0), (QStringList{"Transmisión", "7", "hecha", porTabla.join("; ") + "; aplicaciones: 2"}));
    EXPECT_FALSE(lineas().join('\n').contains("secreto"));
}

TEST_F(Auditar, EachOutcomeHasItsWordAndANoLeavesNoLine) {
    // Answering No cancels the deletion and leaves the file absent or empty.
    eliminar("Transmisión", "8", suite::vbNo);
    EXPECT_TRUE(lineas().isEmpty());

    // Stopped at the fourth progress update: some records reset, the transmission kept.
    ui.stopAtUpdate = 4;
    const ResultadoEliminacion detenida = eliminar("Transmisión", "8");
    ui.stopAtUpdate = 0;
    ASSERT_TRUE(detenida.anulacion.detenida);
    ASSERT_EQ(lineas().size(), 1);
    const QStringList c = columnas(0);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c.mid(0, 3), (QStringList{"Transmisión", "8", "detenida"}));
    // The records column is empty exactly when the stopped run reset no record at all.
    EXPECT_EQ(c[3].isEmpty(), detenida.anulacion.registros == 0) << c[3].toStdString();

    // Retransmission and reception deletions record an empty records column.
    eliminar("ReTransmisión", "9");
    EXPECT_EQ(columnas(1), (QStringList{"ReTransmisión", "9", "hecha", ""}));

    eliminar("Recepción", "7");
    EXPECT_EQ(columnas(2), (QStringList{"Recepción", "7", "hecha", ""}));
}

TEST_F(Auditar, AFailedDeletionIsRecordedAsFailed) {
    // A kind E row numbered 12 is added and the list reloaded, so eliminar() can find reception
    // 12.
    base.exec({"INSERT INTO MV_TRANSMISIONES VALUES ('E', 12, '2026-03-06', '09:00:00', NULL, 5, NULL, 'Lucas', '', 0)"});
    control->CargarTransmisiones();
    // The reception's entries cannot be deleted: everything is rolled back.
    base.exec({"CREATE TRIGGER no_borrar BEFORE DELETE ON MV_ASIENTOS BEGIN SELECT RAISE(ABORT, 'prohibido'); END",
               "INSERT INTO MV_ASIENTOS VALUES ('r9', 9, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 12)"});
    const ResultadoEliminacion r = eliminar("Recepción", "12");
    EXPECT_EQ(r.estado, ResultadoEliminacion::Fallida);
    EXPECT_EQ(columnas(0), (QStringList{"Recepción", "12", "fallida", ""}));
}

TEST_F(Auditar, ARecordThatCannotBeWrittenIsSaid) {
    // The program folder is a file: nothing can be written under it.
    sesion.carpetaPrograma = base.path();
    // The deletion itself still ends as done: a log that cannot be written only adds a warning.
    const ResultadoEliminacion r = eliminar("ReTransmisión", "9");
    EXPECT_EQ(r.estado, ResultadoEliminacion::Hecha);
    // Two messages are shown, and the second is the warning naming the log path.
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].text, "No se pudo anotar la eliminación en " + auditoria::ruta(base.path()) + ".");
    EXPECT_EQ(ui.messages()[1].title, "Aviso al Operador");
}

TEST(AuditoriaLinea, WrittenAndReadBackOnOneLine) {
    auditoria::Linea l;
    l.momento = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7));
    l.usuario = "ana\tmaría";
    l.servidor = "srv\n01";
    l.base = "Contable";
    l.tipo = "Transmisión";
    l.codigo = "1008";
    // kConservados is written as "hecha con registros conservados".
    l.resultado = auditoria::kConservados;
    l.registros = "MV_ASIENTOS: 2";
    const QString t = auditoria::texto(l);
    // Fields are tab-separated in fixed order. A tab or newline inside a field becomes a space, so
    // one record always stays on one line.
    EXPECT_EQ(t, "2026-03-09 08:05:07\tana maría\tsrv 01\tContable\tTransmisión\t1008\thecha con registros "
                 "conservados\tMV_ASIENTOS: 2");
    // A trailing CRLF is accepted on reading.
    const std::optional<auditoria::Linea> leida = auditoria::leer(t + "\r\n");
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->momento, l.momento);
    EXPECT_EQ(leida->registros, l.registros);
    // Empty text, a line without tabs, too few fields, or a first field that is not a moment each
    // yield no Linea.
    for (const char* mala : {"", "texto suelto", "2026-03-09\ta\tb", "ayer\ta\tb\tc\td\te\tf\tg"})
        EXPECT_FALSE(auditoria::leer(QString::fromUtf8(mala))) << mala;
}

}  // namespace
