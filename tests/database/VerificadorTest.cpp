// The statement checker every test program can put in place of a connection:
// each shape it refuses, and the statements it must let through.
#include "DbPrueba.h"
#include "support/VerificadorSentencias.h"

#include <gtest/gtest-spi.h>

using testsupport::fallasDeSentencia;
using testsupport::Servidor;

namespace {

// Pairs a server dialect and a statement with a fragment that the checker's joined messages must
// contain.
struct Caso {
    Servidor servidor;
    QString sentencia;
    const char* falla;  // nullptr: nothing wrong
};

// Cases are grouped by the shape checked. Unclosed quotes, brackets and parentheses are reported,
// but doubled apostrophes inside a literal are not. SQL Server dates written day-first or with
// dashes are flagged, while the compact digit form passes with or without a time, as do quoted
// values that are not valid dates. ORDER BY inside a derived table or IN list is flagged unless
// TOP goes with it, and derived-table columns must be named and distinct. Words inside an Oracle
// literal are not read as syntax.
const Caso kCasos[] = {
    // A statement cut inside quotes.
    {Servidor::SqlServer, "UPDATE MA_PAGOS SET TRANSMISION = 0 WHERE CONCEPTO = 'Pago a Walter D", "sin cerrar"},
    {Servidor::Oracle, "alter Díaz' AND NRO = 7", "sin cerrar"},
    {Servidor::Oracle, "UPDATE T SET A = 1 WHERE B IN (1, 2", "paréntesis"},
    {Servidor::SqlServer, "SELECT [Nro Asiento FROM T", "corchetes queda sin cerrar"},
    {Servidor::SqlServer, "UPDATE T SET N = 'O''Brien' WHERE K = ''''", nullptr},
    // Dates to SQL Server.
    {Servidor::SqlServer, "SELECT * FROM MV_TRANSMISIONES WHERE FECHA='02/03/2026' ORDER BY FECHA,HORA", "idioma"},
    {Servidor::SqlServer, "UPDATE CONTROL_ACCESO  SET EGRESO = '05/03/07 14:30' WHERE ID = 4", "idioma"},
    {Servidor::SqlServer, "SELECT * FROM T WHERE F >= '2026-03-02'", "idioma"},
    {Servidor::SqlServer, "SELECT * FROM T WHERE F >= '20260302' AND F < '20260303'", nullptr},
    {Servidor::SqlServer, "UPDATE T SET F = '20070305 14:30:00' WHERE ID = 1", nullptr},
    {Servidor::SqlServer, "SELECT * FROM T WHERE C = '1.01' AND Y = '2025' AND N = '31/02/2025'", nullptr},
    // Subqueries and derived tables on SQL Server.
    {Servidor::SqlServer, "SELECT COUNT(*) FROM (SELECT ID FROM T ORDER BY ID) X", "ORDER BY dentro"},
    {Servidor::SqlServer, "SELECT * FROM (SELECT TOP 20 ID FROM T ORDER BY ID) X ORDER BY ID DESC", nullptr},
    {Servidor::SqlServer, "SELECT * FROM T WHERE ID IN (SELECT ID FROM U ORDER BY ID)", "ORDER BY dentro"},
    {Servidor::SqlServer, "SELECT * FROM (SELECT T.ID, U.ID FROM T JOIN U ON T.ID = U.ID) X", "se repite"},
    {Servidor::SqlServer, "SELECT * FROM (SELECT ID, COUNT(*) FROM T GROUP BY ID) X", "no tiene nombre"},
    {Servidor::SqlServer, "SELECT * FROM A, (SELECT ID, ID + 1 FROM T) X", "no tiene nombre"},
    {Servidor::SqlServer,
     "SELECT * FROM (SELECT TOP 5 T.ID, U.ID AS ID_U, COUNT(*) N, Total = SUM(I), [Nro Asiento], T.* FROM T) X", nullptr},
    {Servidor::SqlServer, "SELECT ID, (SELECT MAX(F) FROM U) FROM T", nullptr},
    // Texts without a length.
    {Servidor::SqlServer, "SELECT * FROM T WHERE CONVERT(NVARCHAR,[Detalle]) LIKE '%x%'", "sin largo"},
    {Servidor::SqlServer, "SELECT CAST(X AS VARCHAR) FROM T", "sin largo"},
    {Servidor::SqlServer, "SELECT CONVERT(NVARCHAR(4000),X), CAST(Y AS NVARCHAR(20)), CONVERT(INT, Z) FROM T", nullptr},
    // What must never reach Oracle.
    {Servidor::Oracle, "SELECT TOP 5 * FROM T", "TOP llega"},
    {Servidor::Oracle, "SELECT [Codigo] FROM T", "corchetes"},
    {Servidor::Oracle, "SELECT ISNULL(A, 0) FROM T", "ISNULL"},
    {Servidor::Oracle, "SELECT * FROM T WHERE A=1 AND ROWNUM <= 10 ORDER BY B", "ROWNUM"},
    {Servidor::Oracle, "SELECT * FROM (SELECT * FROM T ORDER BY B) WHERE ROWNUM <= 10", nullptr},
    {Servidor::Oracle, "SELECT * FROM T WHERE F = '31/12/2025'", "sin TO_DATE"},
    {Servidor::Oracle, "SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY') AND N = 'TOP [x] LEN('", nullptr},
    {Servidor::Oracle, "SELECT * FROM T WHERE A <> ''", "comparación con ''"},
    {Servidor::Oracle, "UPDATE T SET A = 1;", "\";\""},
    {Servidor::Oracle, "SELECT * FROM (SELECT T.ID, U.ID FROM T, U) X", "se repite"},
    {Servidor::Oracle, "SELECT * FROM (SELECT ID, COUNT(*) FROM T GROUP BY ID) WHERE ROWNUM <= 3", nullptr},
};

}  // namespace

TEST(VerificadorSentencias, RechazaCadaFormaYDejaPasarLasSanas) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.sentencia.toStdString());
        // Only a fragment is matched, so a case passes when the expected complaint is anywhere
        // among several messages.
        const QStringList fallas = fallasDeSentencia(c.sentencia, c.servidor);
        if (!c.falla) {
            EXPECT_TRUE(fallas.isEmpty()) << fallas.join("; ").toStdString();
        } else {
            EXPECT_TRUE(fallas.join("\n").contains(QString::fromUtf8(c.falla))) << fallas.join("; ").toStdString();
        }
    }
}

// The connection fails the running test itself, naming the statement.
TEST(VerificadorSentencias, LaConexionHaceFallarLaPrueba) {
    // The checker is fixed to SQL Server. Execute and ExecuteWithParameters must each raise a
    // non-fatal failure in the running test, naming the statement or the rule that broke.
    testsupport::VerificadorSentencias cnn(Servidor::SqlServer);
    EXPECT_NONFATAL_FAILURE(cnn.Execute("SELECT * FROM T WHERE F = '13/03/2026'", nullptr, -1),
                            "SELECT * FROM T WHERE F = '13/03/2026'");
    EXPECT_NONFATAL_FAILURE(cnn.ExecuteWithParameters("UPDATE T SET N = 1 WHERE K = ? AND F = '13/03/2026'", {5}, nullptr),
                            "idioma");
    // With verificar off, the same statement is recorded without complaint. sentencias then holds
    // all three statements, checked or not, and valores holds one list, from the only call that
    // had parameters.
    cnn.verificar = false;
    cnn.Execute("SELECT * FROM T WHERE F = '13/03/2026'", nullptr, -1);
    EXPECT_EQ(cnn.sentencias.size(), 3);
    ASSERT_EQ(cnn.valores.size(), 1u);
    EXPECT_EQ(cnn.valores[0], QVariantList{5});

    // Without a fixed server, the connection string decides.
    testsupport::VerificadorSentencias porCadena;
    // With no server given, the connection string picks the dialect. An Oracle provider makes TOP
    // a failure even through OpenRecordset.
    porCadena.abrirSinRegistrar("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;");
    EXPECT_EQ(porCadena.servidor(), Servidor::Oracle);
    ado::Recordset rs;
    EXPECT_NONFATAL_FAILURE(porCadena.OpenRecordset(rs, "SELECT TOP 1 * FROM T", 0, 1), "TOP llega a Oracle");
}

// What the Oracle rewrite makes of the program's SQL Server statements is
// what Oracle takes.
TEST_F(DbPrueba, LoQueEscribeLaTraduccionAOraclePasaElVerificador) {
    // An Oracle connection string makes ORACLE_Dicc rewrite. Each input mixes SQL Server forms
    // such as TOP, brackets, ISNULL, CONVERT, LEN, comparison with '', day-first dates and a TOP
    // subquery, and the checker must find nothing in any output. The last input already carries an
    // Oracle literalFecha, which must survive the rewrite.
    db.gConnString = oracle();
    const QString entradas[] = {
        "SELECT TOP 1000 DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'ACE%' ORDER BY DESCRIPCION",
        "SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01'",
        "SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND FECHA='02/03/2026' ORDER BY FECHA,HORA",
        "SELECT CONVERT(NVARCHAR, FECHA, 103) AS F, ISNULL(NOMBRE,''), LEN(CODIGO), SUBSTRING(CODIGO,1,2) FROM T "
        "WHERE [Nro Asiento] = 5 AND OBS = '' AND CHARINDEX('-', CODIGO) > 0",
        "SELECT * FROM T WHERE ID IN (SELECT TOP 1 ID FROM U ORDER BY F DESC)",
        "UPDATE MA_PAGOS SET TRANSMISION = 0 WHERE CONCEPTO = 'Pago a Walter Díaz' AND FECHA = '05/03/2007 14:30'",
        "UPDATE CONTROL_ACCESO  SET EGRESO = " +
            literalFecha(QDateTime(QDate(2007, 3, 5), QTime(14, 30)), DialectoSql::Oracle) + " WHERE ID = 4",
    };
    for (const QString& e : entradas) {
        const QString salida = db.ORACLE_Dicc(e);
        EXPECT_EQ(fallasDeSentencia(salida, Servidor::Oracle), QStringList()) << salida.toStdString();
    }
}
