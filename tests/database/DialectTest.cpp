// Restricted synonyms and the Oracle rewrite, as text.
#include "DbPrueba.h"

using Sinonimos = DbPrueba;

TEST_F(Sinonimos, CadaFormaDeCadaTablaRestringida) {
    struct Fila {
        QString tabla, restringida;
        int formas;
    };
    const Fila filas[] = {
        {"MA_CUENTAS", "SS_MA_CUENTAS", 6},
        {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO", 5},
        {"MV_ASIENTOS", "SS_MV_ASIENTOS", 5},
        {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS", 5},
        {"V_TA_CAJAS", "SS_V_TA_CAJAS", 5},
        {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO", 5},
        {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO", 5},
    };
    const std::pair<QString, QString> formas[] = {{" ", " "}, {"(", " "}, {" ", "."},
                                                  {"(", "."}, {",", "."}, {"{", "."}};
    db.gEsAdmin = false;
    for (const Fila& f : filas) {
        for (int i = 0; i < 6; ++i) {
            const QString entrada = "SELECT X FROM" + formas[i].first + f.tabla + formas[i].second + "Y";
            const QString esperado = i < f.formas
                                         ? "SELECT X FROM" + formas[i].first + f.restringida + formas[i].second + "Y"
                                         : entrada;
            EXPECT_EQ(db.SS_TSinonimos(entrada), esperado) << entrada.toStdString();
        }
    }
}

TEST_F(Sinonimos, EjemplosDelUsuarioRestringidoYDelAdministrador) {
    struct Caso {
        bool admin;
        QString entrada, salida;
    };
    const Caso casos[] = {
        {false, "SELECT * FROM MA_CUENTAS WHERE X=1", "SELECT * FROM SS_MA_CUENTAS WHERE X=1"},
        {true, "SELECT * FROM MA_CUENTAS WHERE X=1", "SELECT * FROM MA_CUENTAS WHERE X=1"},
        {false, "SELECT * FROM @Admin_MA_CUENTAS ", "SELECT * FROM MA_CUENTAS "},
        {false, "select * from ma_cuentas where x=1", "select * from SS_MA_CUENTAS where x=1"},
        {false, "SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
        {false, "MA_CUENTAS ", "MA_CUENTAS "},
        {false, "SELECT A.X FROM (AC_CUENTASDIARIO_CCOSTO.X)", "SELECT A.X FROM (SS_AC_CUENTAS_DIARIO_CCOSTO.X)"},
        {false, "SELECT * FROM @admin_MV_ASIENTOS WHERE 1=1", "SELECT * FROM MV_ASIENTOS WHERE 1=1"},
        {true, "SELECT * FROM @Admin_MV_ASIENTOS, @ADMIN_MA_CUENTAS", "SELECT * FROM MV_ASIENTOS, MA_CUENTAS"},
        {false, "SELECT * FROM MV_ASIENTOSX ", "SELECT * FROM MV_ASIENTOSX "},
    };
    for (const Caso& c : casos) {
        db.gEsAdmin = c.admin;
        EXPECT_EQ(db.SS_TSinonimos(c.entrada), c.salida) << c.entrada.toStdString();
    }
}

using DiccionarioOracle = DbPrueba;

TEST_F(DiccionarioOracle, EnSqlServerDevuelveElTextoIntacto) {
    db.gConnString = "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;";
    for (const QString& s : {QString("len"), QString("SELECT TOP 10 * FROM T WHERE F = '31/12/2025'"),
                             QString("SELECT * FROM T WHERE A = '")})
        EXPECT_EQ(db.ORACLE_Dicc(s), s);
}

TEST_F(DiccionarioOracle, EjemplosDeCadaReescritura) {
    db.gConnString = oracle();
    struct Caso {
        QString entrada, salida;
    };
    const Caso casos[] = {
        {"len", "LENGTH"},
        {"Len", "LENGTH"},
        {"CAMPO", "CAMPO"},
        {"", ""},
        {"SELECT LEN (X) FROM T", "SELECT LENGTH(X) FROM T"},
        {"SELECT LEN(X), LEN    (Y) FROM T", "SELECT LENGTH(X), LENGTH(Y) FROM T"},
        {"SELECT TOP 10 * FROM T WHERE A=1 ORDER BY B", "SELECT  * FROM T WHERE A=1    AND ROWNUM <= 10  ORDER BY B"},
        {"SELECT TOP 5 A FROM T", "SELECT  A FROM T  WHERE ROWNUM <= 5  "},
        {"SELECT TOP 3 A, COUNT(*) FROM T GROUP BY A ORDER BY A",
         "SELECT  A, COUNT(*) FROM T    WHERE ROWNUM <= 3  GROUP BY A ORDER BY A "},
        {"SELECT [Nro Asiento] FROM T", "SELECT \"Nro Asiento\" FROM T"},
        {"SELECT * FROM T WHERE F = '31/12/2025'", "SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F BETWEEN '1/2/2025' AND '28-02-2025'",
         "SELECT * FROM T WHERE F BETWEEN TO_DATE('01/02/2025','DD/MM/YYYY') AND TO_DATE('28/02/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = '01/01/2025' OR G = '01/01/2025'",
         "SELECT * FROM T WHERE F = TO_DATE('01/01/2025','DD/MM/YYYY') OR G = TO_DATE('01/01/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE C = '1.01' AND Y = '2025'", "SELECT * FROM T WHERE C = '1.01' AND Y = '2025'"},
        {"SELECT Charindex('a', X) FROM T", "SELECT InStr('a', X) FROM T"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
        // Only a 103 whose nearest parenthesis opens a TO_CHAR is a date style.
        {"SELECT CONVERT(INT, X), CONVERT(NVARCHAR, Y) FROM T WHERE Z IN (103)",
         "SELECT TO_NUMBER( X), TO_CHAR( Y) FROM T WHERE Z IN (103)"},
        {"SELECT * FROM T WHERE A = ''", "SELECT * FROM T WHERE A  IS NULL "},
        {"SELECT * FROM T WHERE A='' AND B = ''", "SELECT * FROM T WHERE A IS NULL  AND B  IS NULL "},
        {"SELECT '' AS V FROM T", "SELECT '' AS V FROM T"},
        {"SELECT SUBSTRING(X,1,2), ISNULL(Y,0) FROM T", "SELECT SUBSTR(X,1,2), NVL(Y,0) FROM T"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST_F(DiccionarioOracle, TopDentroDeOtraPalabraTambienLimita) {
    db.gConnString = oracle();
    EXPECT_TRUE(db.ORACLE_Dicc("SELECT DESKTOP FROM T WHERE A=1").contains("ROWNUM <="));
}

TEST_F(DiccionarioOracle, UnLiteralSinCerrarFallaHaciaElLlamador) {
    db.gConnString = oracle();
    try {
        db.ORACLE_Dicc("SELECT * FROM T WHERE A = 'X");
        ADD_FAILURE() << "no error";
    } catch (const ado::AdoError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
}
