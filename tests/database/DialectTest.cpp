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
        {"SELECT [Nro Asiento] FROM T", "SELECT \"Nro Asiento\" FROM T"},
        {"SELECT * FROM T WHERE F = '31/12/2025'", "SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F BETWEEN '1/2/2025' AND '28-02-2025'",
         "SELECT * FROM T WHERE F BETWEEN TO_DATE('01/02/2025','DD/MM/YYYY') AND TO_DATE('28/02/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = '01/01/2025' OR G = '01/01/2025'",
         "SELECT * FROM T WHERE F = TO_DATE('01/01/2025','DD/MM/YYYY') OR G = TO_DATE('01/01/2025','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE C = '1.01' AND Y = '2025'", "SELECT * FROM T WHERE C = '1.01' AND Y = '2025'"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
        // Only a 103 in the style place of a conversion to text is a date style.
        {"SELECT CONVERT(INT, X), CONVERT(NVARCHAR, Y) FROM T WHERE Z IN (103)",
         "SELECT TO_NUMBER( X), TO_CHAR( Y) FROM T WHERE Z IN (103)"},
        // A length Oracle has no place for is dropped only when it is one: anything else stays as written.
        {"SELECT CONVERT(NVARCHAR(MAX), X), CONVERT(NUMERIC(12, 2), Y) FROM T", "SELECT TO_CHAR( X), TO_NUMBER( Y) FROM T"},
        {"SELECT CONVERT(VARCHAR(F = 'x'), Y) FROM T", "SELECT CONVERT(VARCHAR(F = 'x'), Y) FROM T"},
        {"SELECT * FROM T WHERE A = ''", "SELECT * FROM T WHERE A  IS NULL "},
        {"SELECT * FROM T WHERE A='' AND B = ''", "SELECT * FROM T WHERE A IS NULL  AND B  IS NULL "},
        {"SELECT '' AS V FROM T", "SELECT '' AS V FROM T"},
        {"SELECT SUBSTRING(X,1,2), ISNULL(Y,0) FROM T", "SELECT SUBSTR(X,1,2), NVL(Y,0) FROM T"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
}

// Oracle numbers rows before it orders, groups or removes duplicates: the
// limit must be applied to the finished SELECT, or a typed search misses rows.
TEST_F(DiccionarioOracle, ElLimiteDeFilasSeAplicaDespuesDeOrdenar) {
    db.gConnString = oracle();
    struct Caso {
        QString entrada, salida;
    };
    const Caso casos[] = {
        {"SELECT TOP 10 * FROM T WHERE A=1 ORDER BY B", "SELECT * FROM (SELECT * FROM T WHERE A=1 ORDER BY B) WHERE ROWNUM <= 10"},
        {"SELECT TOP 1000 DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'AC%' ORDER BY DESCRIPCION",
         "SELECT * FROM (SELECT DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'AC%' ORDER BY "
         "DESCRIPCION) WHERE ROWNUM <= 1000"},
        {"SELECT TOP 3 A, COUNT(*) AS N FROM T GROUP BY A ORDER BY A",
         "SELECT * FROM (SELECT A, COUNT(*) AS N FROM T GROUP BY A ORDER BY A) WHERE ROWNUM <= 3"},
        {"select distinct top 5 A from T", "SELECT * FROM (select distinct A from T) WHERE ROWNUM <= 5"},
        {"SELECT TOP (7) A FROM T ORDER BY A DESC", "SELECT * FROM (SELECT A FROM T ORDER BY A DESC) WHERE ROWNUM <= 7"},
        // Without an order, the limit goes into the SELECT's own WHERE; an OR there keeps its own parentheses.
        {"SELECT TOP 5 A FROM T", "SELECT A FROM T WHERE ROWNUM <= 5"},
        {"SELECT TOP 1 * FROM T WHERE A=1 OR B=2", "SELECT * FROM T WHERE (A=1 OR B=2) AND ROWNUM <= 1"},
        // A limited subquery is limited on its own.
        {"SELECT * FROM T WHERE ID IN (SELECT TOP 1 ID FROM U ORDER BY F DESC) ORDER BY ID",
         "SELECT * FROM T WHERE ID IN (SELECT * FROM (SELECT ID FROM U ORDER BY F DESC) WHERE ROWNUM <= 1) ORDER BY ID"},
        // A word that merely holds "top", or "top" inside a literal, limits nothing.
        {"SELECT DESKTOP FROM T WHERE A=1", "SELECT DESKTOP FROM T WHERE A=1"},
        {"SELECT * FROM T WHERE N = 'TOP 5'", "SELECT * FROM T WHERE N = 'TOP 5'"},
        // A closing comment stays last: the limit written after it would be commented out.
        {"SELECT TOP 10 * FROM T WHERE A=1 OR B=2 -- nota", "SELECT * FROM T WHERE (A=1 OR B=2) AND ROWNUM <= 10 -- nota"},
        {"SELECT TOP 5 A FROM T -- nota\n", "SELECT A FROM T WHERE ROWNUM <= 5 -- nota\n"},
        {"SELECT TOP 2 A FROM T ORDER BY A /* fin */ -- nota",
         "SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 2 /* fin */ -- nota"},
        {"SELECT * FROM T WHERE ID IN (SELECT TOP 1 ID FROM U -- nota\n)",
         "SELECT * FROM T WHERE ID IN (SELECT ID FROM U WHERE ROWNUM <= 1 -- nota\n)"},
        // Two SELECTs one after the other are two statements, each with its own limit.
        {"SELECT TOP 1 A FROM T\nSELECT TOP 2 B FROM U", "SELECT A FROM T WHERE ROWNUM <= 1\nSELECT B FROM U WHERE ROWNUM <= 2"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
}

// A bracketed name that needs no quotes goes unquoted, so that Oracle reads it
// in upper case as it keeps names created without quotes.
TEST_F(DiccionarioOracle, NombresEntreCorchetes) {
    db.gConnString = oracle();
    struct Caso {
        QString entrada, salida;
    };
    const Caso casos[] = {
        {"SELECT [Codigo], [Descripcion] FROM [MA_CUENTAS]", "SELECT Codigo, Descripcion FROM MA_CUENTAS"},
        {"SELECT [Nro Asiento], [Año], [1er] FROM T", "SELECT \"Nro Asiento\", \"Año\", \"1er\" FROM T"},
        {"SELECT [Date], [Level], [Comment] FROM T", "SELECT \"Date\", \"Level\", \"Comment\" FROM T"},
        {"SELECT * FROM T WHERE N LIKE '[abc]%'", "SELECT * FROM T WHERE N LIKE '[abc]%'"},
        {"SELECT \"Mixto\" FROM T", "SELECT \"Mixto\" FROM T"},
        {"SELECT [a\"b] FROM T", "SELECT \"a\"\"b\" FROM T"},  // one name still, which Oracle refuses
        // A line break at the end of a name is part of it: not a plain name.
        {"SELECT [Tabla\n] FROM T", "SELECT \"Tabla\n\" FROM T"},
        // What the rewrite writes never runs into the word beside it: a column and its alias stay two.
        {"SELECT [Codigo][Cuenta], [Nro]X, [Nro Asiento][Level] FROM T WHERE F BETWEEN'01/01/2025'AND'31/12/2025'",
         "SELECT Codigo Cuenta, Nro X, \"Nro Asiento\" \"Level\" FROM T WHERE F BETWEEN "
         "TO_DATE('01/01/2025','DD/MM/YYYY')AND TO_DATE('31/12/2025','DD/MM/YYYY')"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST_F(DiccionarioOracle, NadaDentroDeUnLiteralSeReescribe) {
    db.gConnString = oracle();
    const QString s =
        "UPDATE T SET N = 'LEN(x) ISNULL( [y] CONVERT(NVARCHAR, z) = '''' TOP 5 Charindex(a, b)' WHERE K = 'Pago a Walter'";
    EXPECT_EQ(db.ORACLE_Dicc(s), s);
}

TEST_F(DiccionarioOracle, FechasConHoraYLasYaEscritasParaOracle) {
    db.gConnString = oracle();
    struct Caso {
        QString entrada, salida;
    };
    const Caso casos[] = {
        // The time is part of the value: it must not be lost on the way.
        {"UPDATE T SET F = '05/03/2007 14:30' WHERE ID = 1",
         "UPDATE T SET F = TO_DATE('05/03/2007 14:30:00','DD/MM/YYYY HH24:MI:SS') WHERE ID = 1"},
        {"SELECT * FROM T WHERE F >= '2026-03-02'", "SELECT * FROM T WHERE F >= TO_DATE('02/03/2026','DD/MM/YYYY')"},
        // What the program's own date helper writes for Oracle goes through untouched.
        {"SELECT * FROM T WHERE " + condicionDia("F", QDate(2026, 3, 2), DialectoSql::Oracle),
         "SELECT * FROM T WHERE " + condicionDia("F", QDate(2026, 3, 2), DialectoSql::Oracle)},
        {"UPDATE T SET F = " + literalFecha(QDateTime(QDate(2007, 3, 5), QTime(14, 30)), DialectoSql::Oracle),
         "UPDATE T SET F = TO_DATE('2007-03-05 14:30:00','YYYY-MM-DD HH24:MI:SS')"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST_F(DiccionarioOracle, FuncionesConOtrosArgumentosEnOracle) {
    db.gConnString = oracle();
    struct Caso {
        QString entrada, salida;
    };
    const Caso casos[] = {
        // CHARINDEX(what, where) is InStr(where, what).
        {"SELECT Charindex('a', X) FROM T", "SELECT InStr(X, 'a') FROM T"},
        {"SELECT CHARINDEX('-', CODIGO, 3) FROM T", "SELECT InStr(CODIGO, '-', 3) FROM T"},
        // A comment ending an argument keeps its line break: the other argument is no part of it.
        {"SELECT CHARINDEX('a', X -- donde\n) FROM T", "SELECT InStr(X -- donde\n, 'a') FROM T"},
        {"SELECT CHARINDEX('a' -- lo buscado\n, X) FROM T", "SELECT InStr(X, 'a' -- lo buscado\n) FROM T"},
        {"SELECT * FROM T WHERE CONVERT(NVARCHAR(4000),F) LIKE '%A%'", "SELECT * FROM T WHERE TO_CHAR(F) LIKE '%A%'"},
        {"SELECT CONVERT(DATETIME, X) FROM T", "SELECT CONVERT(DATETIME, X) FROM T"},
        {"SELECT * FROM T WHERE A <> '' AND B != ''", "SELECT * FROM T WHERE A  IS NOT NULL  AND B  IS NOT NULL "},
    };
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), c.salida) << c.entrada.toStdString();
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
