// BORRAR and GRABAR on the selected exchange: confirmations, annulment,
// reception deletion, failures.
#include "AnnulFixture.h"
#include "grid/FlexGrid.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/EliminarSeleccion.h"

#include <QRegularExpression>

namespace {

using prueba::catalogoEsperado;

const QString kSinEfecto = QStringLiteral("Esta acción posiblemente no causará ningún efecto sobre los registros afectados.");
constexpr int kEstiloConfirmacion = 4 + 32 + 256;  // Yes/No, question, No by default

struct Eliminar : prueba::BaseAnulacion {
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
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
        conectar(false);
        control = std::make_unique<ControlCendral>(sesion);
        ASSERT_TRUE(control->Cargar(parametros()));
        control->CargarTransmisiones();
        cnn->sentencias.clear();
        ui.shown.clear();
    }

    // Selects the listed exchange with that label and code.
    void elegir(const QString& etiqueta, const QString& codigo) {
        for (size_t i = 0; i < control->items().size(); ++i)
            if (control->items()[i].tipo() == etiqueta && control->items()[i].codigo() == codigo) {
                control->Seleccionar(static_cast<int>(i));
                return;
            }
        FAIL() << "no listed " << etiqueta.toStdString() << ' ' << codigo.toStdString();
    }
    QString foto() const {
        QStringList partes;
        for (const prueba::ClavesEsperadas& t : catalogoEsperado())
            partes << base.scalar(QStringLiteral("SELECT group_concat(TRANSMISION) FROM %1").arg(t.tabla));
        partes << base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7");
        partes << base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR");
        partes << base.scalar("SELECT group_concat(Tipo || transmision || '=' || ifnull(ANULADO, '')) FROM MV_TRANSMISIONES");
        return partes.join('|');
    }
    bool listado(const QString& etiqueta, const QString& codigo) const {
        for (const ItemLista& i : control->items())
            if (i.tipo() == etiqueta && i.codigo() == codigo) return true;
        return false;
    }
};

TEST_F(Eliminar, EachKindAsksItsQuestionAndNoChangesNothing) {
    struct Caso {
        const char* etiqueta;
        const char* codigo;
        QString texto;
    };
    const Caso casos[] = {
        {"Transmisión", "7", "Está seguro que desea eliminar la transmisión de datos seleccionada?"},
        {"ReTransmisión", "9", "Está seguro que desea eliminar la ReTransmisión de datos seleccionada?\r\n" + kSinEfecto},
        {"Maestros", "10", "Está seguro que desea eliminar la Transmisión de Maestros seleccionada?\r\n" + kSinEfecto},
        {"Recepción", "7", "Está seguro que desea eliminar la recepción de datos seleccionada?"},
    };
    const QString antes = foto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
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
    EXPECT_EQ(control->items().size(), 5u);  // the list as it was
}

TEST_F(Eliminar, YesOnATransmissionAnnulsItAndTheReloadNoLongerListsIt) {
    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
        EXPECT_EQ(marcados(t.tabla, 8), 1) << t.tabla;
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"), QStringLiteral("0"));
    EXPECT_EQ(marcados("MV_APLICACION", 7), 2);
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("2"));
    EXPECT_FALSE(control->fallo());

    EXPECT_TRUE(listado("Transmisión", "7"));  // until the operator loads the list again
    control->CargarTransmisiones();
    EXPECT_FALSE(listado("Transmisión", "7"));
    EXPECT_TRUE(listado("Recepción", "7"));
    EXPECT_TRUE(listado("Transmisión", "8"));
}

TEST_F(Eliminar, YesOnARetransmissionOrMasterDataChangesNoData) {
    const QString antes = foto();
    for (const auto& [etiqueta, codigo] : {std::pair{"ReTransmisión", "9"}, std::pair{"Maestros", "10"}}) {
        elegir(QString::fromUtf8(etiqueta), codigo);
        ui.messageAnswers = {suite::vbYes};
        const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
        EXPECT_EQ(r.estado, ResultadoEliminacion::Hecha);
        EXPECT_FALSE(r.anulacion.recorrida);
    }
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(cnn->con("update ").isEmpty());
}

TEST_F(Eliminar, AReceptionIsDeletedInOneTransactionWithTheEntriesItBrought) {
    elegir("Recepción", "7");
    ui.messageAnswers = {suite::vbYes};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    EXPECT_TRUE(r.recepcion && r.recepcionBorrada);
    EXPECT_EQ(cnn->sentencias.filter(QRegularExpression("TRANSACTION|DELETE")),
              (QStringList{"BEGIN TRANSACTION", "DELETE MV_ASIENTOS WHERE RECEPCION = 7",
                           "DELETE MV_TRANSMISIONES WHERE TRANSMISION = 7 AND (TIPO IS NULL OR UPPER(TIPO) NOT IN "
                           "('T', 'R', 'M'))",
                           "COMMIT TRANSACTION"}));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("0"));
    EXPECT_EQ(base.scalar("SELECT group_concat(Tipo || transmision) FROM MV_TRANSMISIONES WHERE transmision = 7"),
              QStringLiteral("T7"));
    // The transmission of the same number keeps its records and its place in the list.
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 3) << t.tabla;
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    EXPECT_TRUE(cnn->con("update ").isEmpty());
    control->CargarTransmisiones();
    EXPECT_FALSE(listado("Recepción", "7"));
    EXPECT_TRUE(listado("Transmisión", "7"));
}

TEST_F(Eliminar, TheDetailGridFollowsTheDeletion) {
    const FlexGrid& g = control->KvDbGrid1().MsFlexGrid();
    elegir("Recepción", "7");
    control->ClickItem(control->seleccionado());
    ASSERT_TRUE(control->diferenciasRecepcion());
    ui.shown.clear();
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    // The deleted reception's detail is gone, and its differences are not reported again.
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(control->diferenciasRecepcion());
    EXPECT_TRUE(g.Rows() <= 2 && g.TextMatrix(g.Rows() - 1, 1).isEmpty());

    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    control->BotonHerramienta(QStringLiteral("BORRAR"));
    EXPECT_EQ(g.Rows(), 3);  // its two log rows, read again
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("7"));
}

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
    EXPECT_EQ(cnn->sentencias.filter(QRegularExpression("TRANSACTION")),
              (QStringList{"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
    EXPECT_EQ(foto(), antes);  // the received entries are back
    const auto m = ui.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().text, QStringLiteral("No se pudo realizar la operación!!!"));
    EXPECT_EQ(m.back().title, QStringLiteral("Aviso al usuario"));
}

TEST_F(Eliminar, NothingSelectedIsReportedAndSetsTheFailedFlag) {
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

TEST_F(Eliminar, AnErrorInsideTheAnnulmentIsOfferedRetryIgnoreOrLeave) {
    base.exec({"DROP TABLE V_TA_CPTE", "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(10), DATO VARCHAR(20), TRANSMISION INTEGER)",
               "INSERT INTO V_TA_CPTE VALUES ('FA', 'x', 7)"});
    elegir("Transmisión", "7");
    // Yes; then Retry runs the whole annulment again and fails at the same
    // table; then Abort leaves.
    ui.messageAnswers = {suite::vbYes, suite::vbRetry, suite::vbAbort};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    EXPECT_EQ(r.estado, ResultadoEliminacion::Fallida);
    EXPECT_TRUE(control->fallo());
    const auto m = ui.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(m[1].title.contains("Actualizar Datos"));
    EXPECT_EQ(cnn->con("Abrir SELECT * FROM V_TA_CPTE").size(), 2);
    // What was done before the failure is kept; the transmission stays listed.
    EXPECT_EQ(marcados("MV_ASIENTOS", 7), 0);
    EXPECT_EQ(marcados("V_TA_CPTE", 7), 1);
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
}

}  // namespace
