// BORRAR and GRABAR on the selected exchange: confirmations, annulment,
// reception deletion, failures.
#include "AnnulFixture.h"
#include "grid/FlexGrid.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/EliminarSeleccion.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

using prueba::catalogoEsperado;

const QString kSinEfecto = QStringLiteral("Esta acción posiblemente no causará ningún efecto sobre los registros afectados.");
constexpr int kEstiloConfirmacion = 4 + 32 + 256;  // Yes/No, question, No by default

struct Eliminar : prueba::BaseAnulacion {
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        // The whole setup runs as one batch between BEGIN and COMMIT. The added RECEPCION column
        // defaults to 0, so every row from filas() counts as not received, and only r1 and r2
        // carry reception 7. Transmission 7 and reception 7 share the number 7, so the tests check
        // that acting on one leaves the other alone.
        base.exec(QStringList{"BEGIN"} + esquema() + filas() +
                  QStringList{
                      "INSERT INTO MV_TRANSMISIONES VALUES ('M', 10, '2026-03-06', '18:00:00', NULL, 4, NULL, 'Ana', '', 0)",
                      // Entries the reception 7 brought.
                      "ALTER TABLE MV_ASIENTOS ADD COLUMN RECEPCION INTEGER NOT NULL DEFAULT 0",
                      "INSERT INTO MV_ASIENTOS VALUES ('r1', 1, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      "INSERT INTO MV_ASIENTOS VALUES ('r2', 2, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      // The detail of transmission 7 and of reception 7 (which differs from what was sent).
                      "INSERT INTO MV_TRANSMISIONESLOG VALUES (1, 7, 0, 'T', 'MV_ASIENTOS', 'FC', '2026-03-01', 3, 10, NULL, NULL)",
                      "INSERT INTO MV_TRANSMISIONESLOG VALUES (2, 7, 0, 'T', 'V_MV_CPTE', 'FC', '2026-03-01', 3, 10, NULL, NULL)",
                      "INSERT INTO MV_TRANSMISIONESLOG VALUES (3, 2001, 7, 'R', 'MV_ASIENTOS', 'RC', '2026-03-01', 2, 5, 3, 5)",
                      "COMMIT",
                  });
        // The controller takes the session when it is built, so connecting has to happen before
        // make_unique below.
        conectar(false);
        control = std::make_unique<ControlCendral>(sesion);
        // A fatal assertion in SetUp stops the test before its body runs, so no test acts on a
        // controller whose parameters failed to load.
        ASSERT_TRUE(control->Cargar(parametros()));
        control->CargarTransmisiones();
        // Clearing the recorded statements and the shown dialogs leaves each test seeing only what
        // its own actions produce. Without it, checks such as cnn->con("update ") or
        // ui.messages().size() would also count the setup's loading traffic.
        cnn->sentencias.clear();
        ui.shown.clear();
    }

    // Selects the listed exchange with that label and code.
    void elegir(const QString& etiqueta, const QString& codigo) {
        // The label is needed as well as the code because a transmission and a reception can both
        // be listed as 7. The first match is selected. FAIL() only returns from this helper, so
        // the calling test keeps running after recording the failure.
        for (size_t i = 0; i < control->items().size(); ++i)
            if (control->items()[i].tipo() == etiqueta && control->items()[i].codigo() == codigo) {
                control->Seleccionar(static_cast<int>(i));
                return;
            }
        FAIL() << "no listed " << etiqueta.toStdString() << ' ' << codigo.toStdString();
    }
    // Builds a fingerprint of everything a deletion could touch, joined by '|': the transmission
    // numbers in each catalogue table, the entries of reception 7, the auxiliary application rows,
    // and each exchange's type, number and annulment flag. If two snapshots are equal, no mark,
    // entry or annulment changed in between.
    QString foto() const {
        QStringList partes;
        for (const prueba::ClavesEsperadas& t : catalogoEsperado())
            partes << base.scalar(QStringLiteral("SELECT group_concat(TRANSMISION) FROM %1").arg(t.tabla));
        partes << base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7");
        partes << base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR");
        // ifnull turns a NULL ANULADO into an empty string, giving for example "T7=". Without it
        // the whole concatenation would be NULL, and group_concat would drop that exchange from
        // the snapshot.
        partes << base.scalar("SELECT group_concat(Tipo || transmision || '=' || ifnull(ANULADO, '')) FROM MV_TRANSMISIONES");
        return partes.join('|');
    }
    bool listado(const QString& etiqueta, const QString& codigo) const {
        for (const ItemLista& i : control->items())
            if (i.tipo() == etiqueta && i.codigo() == codigo) return true;
        return false;
    }
};

// Answering No must leave the database, the list and the status line untouched for every kind of
// exchange.
TEST_F(Eliminar, EachKindAsksItsQuestionAndNoChangesNothing) {
    struct Caso {
        const char* etiqueta;
        const char* codigo;
        QString texto;
    };
    // Retransmissions and master-data exchanges get the kSinEfecto warning after a CRLF.
    // Transmissions and receptions get only the question.
    const Caso casos[] = {
        {"Transmisión", "7", "Está seguro que desea eliminar la transmisión de datos seleccionada?"},
        {"ReTransmisión", "9", "Está seguro que desea eliminar la ReTransmisión de datos seleccionada?\r\n" + kSinEfecto},
        {"Maestros", "10", "Está seguro que desea eliminar la Transmisión de Maestros seleccionada?\r\n" + kSinEfecto},
        {"Recepción", "7", "Está seguro que desea eliminar la recepción de datos seleccionada?"},
    };
    const QString antes = foto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        // Cleared for each case, so the count of one shown window at the end of the loop means the
        // confirmation alone.
        ui.shown.clear();
        elegir(QString::fromUtf8(c.etiqueta), c.codigo);
        ui.messageAnswers = {suite::vbNo};
        control->BotonHerramienta(QStringLiteral("BORRAR"));
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, c.texto);
        EXPECT_EQ(ui.messages()[0].title, QStringLiteral("ATENCIÓN"));
        EXPECT_EQ(ui.messages()[0].style, kEstiloConfirmacion);
        EXPECT_EQ(ui.shown.size(), 1u);  // no progress either
    }
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(cnn->con("update ").isEmpty());
    EXPECT_TRUE(cnn->con("DELETE").isEmpty());
    EXPECT_FALSE(control->fallo());
    // Five items is the list as SetUp loaded it, which proves No does not reload it.
    EXPECT_EQ(control->items().size(), 5u);  // the list as it was
    EXPECT_EQ(control->textoEstado(), QString());
}

TEST_F(Eliminar, YesOnATransmissionAnnulsItAndTheListNoLongerShowsIt) {
    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        // SetUp leaves each catalogue table with three rows marked 7 (the reception test expects 3
        // when the transmission is kept). Annulment takes that count to 0 and leaves one row
        // marked 8 in every table.
        EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
        EXPECT_EQ(marcados(t.tabla, 8), 1) << t.tabla;
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"), QStringLiteral("0"));
    EXPECT_EQ(marcados("MV_APLICACION", 7), 2);
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
    // The entries brought by reception 7 survive the annulment of transmission 7 even though they
    // share the number.
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("2"));
    EXPECT_FALSE(control->fallo());

    // The list is loaded again at once: the annulled transmission cannot be picked again.
    EXPECT_FALSE(listado("Transmisión", "7"));
    EXPECT_TRUE(listado("Recepción", "7"));
    EXPECT_TRUE(listado("Transmisión", "8"));
    // Five items minus the annulled transmission; the reception of the same number stays.
    EXPECT_EQ(control->items().size(), 4u);
    // The status text embeds the result's record count, so the test only requires that more than
    // one record was changed.
    ASSERT_GT(r.anulacion.registros, 1);
    EXPECT_EQ(control->textoEstado(),
              QStringLiteral("Transmisión 7 anulada: %1 registros vueltos a 0.").arg(r.anulacion.registros));
    EXPECT_EQ(ui.messages().size(), 1u);  // the confirmation only
}

TEST_F(Eliminar, TheListIsLoadedAgainWithTheSameDate) {
    // The list is first narrowed to a single day; the query must filter that day inclusive up to
    // the next day exclusive.
    control->setFecha(QStringLiteral("02/03/2026"));
    control->CargarTransmisiones();
    ASSERT_EQ(control->items().size(), 1u);
    const QString consulta = control->consultaLista();
    ASSERT_TRUE(consulta.contains("(FECHA >= '2026-03-02' AND FECHA < '2026-03-03')")) << consulta.toStdString();
    // This transmission is inserted after loading, so it can only appear if BORRAR reads the list
    // again. After the reload, reusing the same query leaves it as the only item, and the
    // selection moves to index 0.
    base.exec({"INSERT INTO MV_TRANSMISIONES VALUES ('T', 11, '2026-03-02', '09:00:00', 1, NULL, 'Marta', NULL, '', 0)"});
    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    EXPECT_EQ(control->consultaLista(), consulta);
    ASSERT_EQ(control->items().size(), 1u);
    EXPECT_EQ(control->items()[0].codigo(), QStringLiteral("11"));
    EXPECT_EQ(control->seleccionado(), 0);
}

// For these kinds, Yes reports Hecha, but the annulment is never run (recorrida is false).
TEST_F(Eliminar, YesOnARetransmissionOrMasterDataChangesNoData) {
    const QString antes = foto();
    for (const auto& [etiqueta, codigo] : {std::pair{"ReTransmisión", "9"}, std::pair{"Maestros", "10"}}) {
        elegir(QString::fromUtf8(etiqueta), codigo);
        ui.messageAnswers = {suite::vbYes};
        // Cleared each time, so the check for a list query looks only at this case's statements.
        cnn->sentencias.clear();
        const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
        EXPECT_EQ(r.estado, ResultadoEliminacion::Hecha);
        EXPECT_FALSE(r.anulacion.recorrida);
        // Nothing changed: the list is not read again, the status line says so.
        EXPECT_TRUE(cnn->con("FROM MV_TRANSMISIONES WHERE").isEmpty());
        EXPECT_EQ(control->textoEstado(),
                  QStringLiteral("%1 %2: no se modificó ningún dato.").arg(QString::fromUtf8(etiqueta), codigo));
    }
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(cnn->con("update ").isEmpty());
    EXPECT_EQ(control->items().size(), 5u);
}

// Deleting a reception removes its entries and its exchange row in one transaction. Only
// UPDATE-free DELETEs run, and the transmission with the same number keeps its marks.
TEST_F(Eliminar, AReceptionIsDeletedInOneTransactionWithTheEntriesItBrought) {
    elegir("Recepción", "7");
    ui.messageAnswers = {suite::vbYes};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    EXPECT_TRUE(r.recepcion && r.recepcionBorrada);
    // The number goes apart from the text, as the engine keeps it.
    EXPECT_EQ(cnn->sentencias.filter(QRegularExpression("Trans|TRANSACTION|DELETE")),
              (QStringList{"BeginTrans", "DELETE MV_ASIENTOS WHERE RECEPCION = ?",
                           "DELETE MV_TRANSMISIONES WHERE TRANSMISION = ? AND (TIPO IS NULL OR UPPER(TIPO) NOT IN "
                           "('T', 'R', 'M'))",
                           "CommitTrans"}));
    // Exactly two statements carried bound values, and each was bound to 7 alone.
    ASSERT_EQ(cnn->conValores.size(), 2u);
    for (const auto& [texto, valores] : cnn->conValores) EXPECT_EQ(valores, QVariantList{7}) << texto.toStdString();
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("0"));
    // Only the T row remains for number 7.
    EXPECT_EQ(base.scalar("SELECT group_concat(Tipo || transmision) FROM MV_TRANSMISIONES WHERE transmision = 7"),
              QStringLiteral("T7"));
    // The transmission of the same number keeps its records and its place in the list.
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 3) << t.tabla;
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    EXPECT_TRUE(cnn->con("update ").isEmpty());
    EXPECT_FALSE(listado("Recepción", "7"));
    EXPECT_TRUE(listado("Transmisión", "7"));
    EXPECT_EQ(control->textoEstado(), QStringLiteral("Recepción 7 eliminada."));
}

TEST_F(Eliminar, TheDetailGridFollowsTheReloadedList) {
    // The grid reference is kept across both deletions, so each check reads the grid as the latest
    // reload left it.
    const FlexGrid& g = control->KvDbGrid1().MsFlexGrid();
    elegir("Recepción", "7");
    // Clicking loads the reception's detail. Its log row differs from the transmission's, which is
    // why differences are reported before the deletion.
    control->ClickItem(control->seleccionado());
    ASSERT_TRUE(control->diferenciasRecepcion());
    ui.shown.clear();
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    // The deleted reception's detail is gone, and its differences are not
    // reported again: the grid shows the first exchange of the new list.
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(control->diferenciasRecepcion());
    ASSERT_NE(control->itemSeleccionado(), nullptr);
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("7"));
    EXPECT_EQ(control->itemSeleccionado()->tipo(), QStringLiteral("Transmisión"));
    // One row above the two log rows of transmission 7.
    EXPECT_EQ(g.Rows(), 3);  // transmission 7's two log rows
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("7"));

    ui.messageAnswers = {suite::vbYes};
    // The second BORRAR annuls transmission 7, which is now selected, so the reloaded list begins
    // with transmission 8.
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    // Transmission 8 comes first now; it has no log rows.
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("8"));
    EXPECT_TRUE(control->KvDbGrid1().SQL().contains("NRO='8'"));
    // Accepts either no data row or a single blank one, since transmission 8 has no log rows.
    EXPECT_TRUE(g.Rows() <= 2 && g.TextMatrix(g.Rows() - 1, 1).isEmpty());
}

// The entries' DELETE succeeds and the exchange row's DELETE fails. Only a rollback can bring back
// the entries, which the snapshot comparison checks.
TEST_F(Eliminar, AFailedReceptionDeletionIsRolledBack) {
    cnn->fallar = [](const QString& sql) -> std::optional<ado::Error> {
        if (sql.startsWith("DELETE MV_TRANSMISIONES")) return ado::Error{"40001", ado::hrUnspecified, "bloqueada", 1205, {}};
        return std::nullopt;
    };
    const QString antes = foto();
    elegir("Recepción", "7");
    ui.messageAnswers = {suite::vbYes};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    EXPECT_FALSE(r.recepcionBorrada);
    EXPECT_EQ(cnn->sentencias.filter(QRegularExpression("Trans|TRANSACTION")),
              (QStringList{"BeginTrans", "RollbackTrans"}));
    EXPECT_EQ(foto(), antes);  // the received entries are back
    const auto m = ui.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().text, QStringLiteral("No se pudo realizar la operación!!!"));
    EXPECT_EQ(m.back().title, QStringLiteral("Aviso al usuario"));
    // A failure, not a deletion done.
    EXPECT_EQ(r.estado, ResultadoEliminacion::Fallida);
    // The failure raises the controller's failed flag, leaves the status line empty and keeps the
    // reception in the list.
    EXPECT_TRUE(control->fallo());
    EXPECT_EQ(control->textoEstado(), QString());
    EXPECT_TRUE(listado("Recepción", "7"));
}

// On the GRABAR path, a failed entries DELETE must not re-initialise the window.
TEST_F(Eliminar, GrabarAfterAFailedReceptionDeletionLeavesTheWindowAsItIs) {
    cnn->fallar = [](const QString& sql) -> std::optional<ado::Error> {
        if (sql.startsWith("DELETE MV_ASIENTOS")) return ado::Error{"40001", ado::hrUnspecified, "bloqueada", 1205, {}};
        return std::nullopt;
    };
    elegir("Recepción", "7");
    control->recordsetActivo().Close();  // a re-initialisation would open it again
    cnn->sentencias.clear();
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("GRABAR"));
    EXPECT_TRUE(control->fallo());
    EXPECT_FALSE(control->grabando());
    // A closed recordset, with no "Abrir SELECT" statement issued, shows that the window was not
    // opened again; the list also keeps its five items.
    EXPECT_EQ(control->recordsetActivo().State(), ado::adStateClosed);
    EXPECT_TRUE(cnn->con("Abrir SELECT * FROM MV_TRANSMISIONES").isEmpty());
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("2"));
    EXPECT_EQ(control->items().size(), 5u);
}

// The wait pointer is put back once for each time it was asked for, however
// the deletion ends.
TEST_F(Eliminar, TheWaitPointerComesBackOnEveryWayOut) {
    int espera = 0, normal = 0;
    QObject::connect(control.get(), &ControlCendral::cursorEspera, [&] { ++espera; });
    QObject::connect(control.get(), &ControlCendral::cursorNormal, [&] { ++normal; });
    // The answers are consumed in order. Refused: Yes to confirm, then OK to the failure notice.
    // Error: Yes, then Abort on the dialog raised by the throwing event processing. Annulled: Yes
    // and two OKs.
    const struct {
        const char* caso;
        const char* etiqueta;
        std::deque<int> respuestas;
        bool fallaRecepcion;
        bool fallaVentana;
    } casos[] = {
        {"answered No", "Transmisión", {suite::vbNo}, false, false},
        {"reception deletion refused", "Recepción", {suite::vbYes, suite::vbOK}, true, false},
        {"an error, then Abort", "Transmisión", {suite::vbYes, suite::vbAbort}, false, true},
        {"annulled", "Transmisión", {suite::vbYes, suite::vbOK, suite::vbOK}, false, false},
    };
    // The annulled case must come last. The earlier cases leave transmission 7 in the list, and
    // once it is annulled it can no longer be selected.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The lambda captures the loop variable c by reference, so it is replaced on each pass. It
        // is reset to nullptr after the loop, before c goes out of scope.
        cnn->fallar = [&](const QString& sql) -> std::optional<ado::Error> {
            if (c.fallaRecepcion && sql.startsWith("DELETE MV_ASIENTOS"))
                return ado::Error{"40001", ado::hrUnspecified, "bloqueada", 1205, {}};
            return std::nullopt;
        };
        ui.onProcessEvents = [&] {
            if (c.fallaVentana) throw std::runtime_error("la ventana ya no existe");
        };
        elegir(QString::fromUtf8(c.etiqueta), "7");
        ui.messageAnswers = c.respuestas;
        const int antes = espera;
        EliminarIntercambioSeleccionado(*control);
        // Each way out asks for the wait pointer exactly once. The running total of normal must
        // equal the running total of wait, so every path restores it.
        EXPECT_EQ(espera, antes + 1);
        EXPECT_EQ(normal, espera);
    }
    ui.onProcessEvents = nullptr;
    cnn->fallar = nullptr;
}

TEST_F(Eliminar, NothingSelectedIsReportedAndSetsTheFailedFlag) {
    // An index of -1 clears the selection. GRABAR then reports this through an Abort/Retry/Ignore
    // dialog, and answering Abort ends with the failed flag set.
    control->Seleccionar(-1);
    ui.messageAnswers = {suite::vbAbort};
    control->BotonHerramienta(QStringLiteral("GRABAR"));
    EXPECT_TRUE(control->fallo());
    const auto m = ui.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.contains("No hay ningún intercambio seleccionado")) << m[0].text.toStdString();
    EXPECT_TRUE(m[0].title.contains("Actualizar Datos")) << m[0].title.toStdString();
    EXPECT_EQ(suite::buttonsOf(m[0].style), suite::vbAbortRetryIgnore);
}

TEST_F(Eliminar, AnErrorReachingTheDeletionIsOfferedRetryIgnoreOrLeave) {
    elegir("Transmisión", "7");
    // An error that is not the database's leaves the annulment for its caller.
    int veces = 0;
    // Every event pass throws an error that does not come from the database. Each throw is
    // counted, so the test can see how many attempts were made.
    ui.onProcessEvents = [&] {
        ++veces;
        throw std::runtime_error("la ventana ya no existe");
    };
    // Yes; then Retry runs the annulment again, which fails the same way; then Abort leaves.
    ui.messageAnswers = {suite::vbYes, suite::vbRetry, suite::vbAbort};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    ui.onProcessEvents = nullptr;
    EXPECT_EQ(r.estado, ResultadoEliminacion::Fallida);
    EXPECT_TRUE(control->fallo());
    // Two passes: the first attempt, and the one started by Retry.
    EXPECT_EQ(veces, 2);
    const auto m = ui.messages();
    // The confirmation, then one retry dialog per failed attempt.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(m[1].title.contains("Actualizar Datos"));
    EXPECT_TRUE(m[2].title.contains("Actualizar Datos"));
    // Not annulled: it stays listed, and the status line claims nothing.
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    EXPECT_TRUE(listado("Transmisión", "7"));
    EXPECT_EQ(control->textoEstado(), QString());
}

}  // namespace
