// The main window's statements as SQL Server and Oracle receive them: the list
// with and without a date, a transmission's and a reception's detail with the
// reception check, and a reception's deletion. The checking connection fails
// the test on any statement a real server would refuse or misread.
#include "BaseTransmisiones.h"
#include "database/DB_Dll.h"
#include "support/QtPrinters.h"
#include "support/VerificadorSentencias.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/ControlRecepcion.h"
#include "transmissions/EliminarSeleccion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::Servidor;
using testsupport::VerificadorSentencias;

// One engine per parameter: its kind, the connection string the session gets, and the day clause
// expected for the typed 05/03/2024.
struct Motor {
    Servidor servidor;
    const char* cadena;
    const char* diaDeLaLista;  // how the typed 05/03/2024 reaches the engine
};

// SQL Server receives the day as yyyymmdd text, Oracle through TO_DATE with an explicit format; in
// both the upper bound is the next day, exclusive.
const Motor kMotores[] = {
    {Servidor::SqlServer, "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=ana;Pwd=clave;",
     "(FECHA >= '20240305' AND FECHA < '20240306')"},
    {Servidor::Oracle, "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=clave;",
     "(FECHA >= TO_DATE('2024-03-05','YYYY-MM-DD') AND FECHA < TO_DATE('2024-03-06','YYYY-MM-DD'))"},
};

// Members are destroyed in reverse order, so control goes before the session; cnn points into the
// checking connection the session's database owns after setConnection.
struct EnServidor : ::testing::TestWithParam<Motor> {
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};
    VerificadorSentencias* cnn = nullptr;
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        sesion.carpetaPrograma = carpeta.path();
        auto c = std::make_unique<VerificadorSentencias>(GetParam().servidor);
        cnn = c.get();
        c->abrirSinRegistrar(QString::fromUtf8(GetParam().cadena));
        sesion.db().setConnection(std::move(c));
        sesion.db().gConnString = QString::fromUtf8(GetParam().cadena);
        control = std::make_unique<ControlCendral>(sesion);
    }
    // True if any recorded statement contains the text as a substring.
    bool enviada(const QString& parte) const {
        for (const QString& s : cnn->sentencias)
            if (s.contains(parte)) return true;
        return false;
    }
    // All statements sent, one per line, for failure messages.
    QString enviadas() const { return cnn->sentencias.join("\n"); }
};

TEST_P(EnServidor, TheListAsksForTheTypedDayInTheServersOwnForm) {
    control->setFecha(QStringLiteral("05/03/2024"));
    control->CargarTransmisiones();
    EXPECT_TRUE(enviada(QString::fromUtf8(GetParam().diaDeLaLista))) << enviadas().toStdString();
    // The date as typed must never reach either server.
    EXPECT_FALSE(enviada(QStringLiteral("05/03/2024"))) << enviadas().toStdString();

    control->setFecha(QString());
    control->CargarTransmisiones();
    EXPECT_TRUE(enviada(QStringLiteral("(ANULADO = 0 OR ANULADO IS NULL) ORDER BY FECHA,HORA")));
}

// Items carry only a label and a code; the label alone decides which detail query and which
// reception check are sent.
TEST_P(EnServidor, TheDetailAndTheReceptionCheckSendOnlyWhatTheServerTakes) {
    ItemLista transmision;
    transmision.SubItems[1] = QStringLiteral("Transmisión");
    transmision.SubItems[2] = QStringLiteral("1001");
    control->MostrarDetalle(&transmision);
    EXPECT_TRUE(enviada(QStringLiteral("NRO='1001' AND TIPO='T'"))) << enviadas().toStdString();

    ItemLista recepcion;
    recepcion.SubItems[1] = QStringLiteral("Recepción");
    recepcion.SubItems[2] = QStringLiteral("5002");
    control->MostrarDetalle(&recepcion);
    EXPECT_TRUE(enviada(QStringLiteral("NRORECEP ='5002' AND TIPO='R'"))) << enviadas().toStdString();
    EXPECT_TRUE(enviada(recepcion::consultaDiferencias(QStringLiteral("5002")))) << enviadas().toStdString();
}

TEST_P(EnServidor, AReceptionIsDeletedInOneTransaction) {
    EXPECT_TRUE(EliminarRecepcion(sesion.db(), ui, 5002));
    // The reception number goes as a bound ? value, not inside the statement text.
    EXPECT_TRUE(enviada(QStringLiteral("DELETE MV_ASIENTOS WHERE RECEPCION = ?"))) << enviadas().toStdString();
    // Both deletions take the reception's number as a value of their own.
    ASSERT_EQ(cnn->valores.size(), 2u);
    for (const QVariantList& v : cnn->valores) EXPECT_EQ(v, QVariantList{5002});
    // Oracle has no transaction statements: the connection's own commit.
    EXPECT_TRUE(enviada(QStringLiteral("COMMIT TRANSACTION")) || cnn->calls.contains(QStringLiteral("CommitTrans")))
        << cnn->calls.join("\n").toStdString();
}

// Names each instance after its engine, Oracle or SqlServer.
INSTANTIATE_TEST_SUITE_P(Motores, EnServidor, ::testing::ValuesIn(kMotores),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return i.param.servidor == Servidor::Oracle ? std::string("Oracle")
                                                                         : std::string("SqlServer");
                         });

}  // namespace
