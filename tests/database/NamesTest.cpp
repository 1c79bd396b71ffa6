// Field-type classes, SQL literals and the decoration of object names.
#include "DbPrueba.h"

#include <QDate>

namespace {

// One row per type code. The five flags give the class each classifier must report, and no row
// sets more than one. A row with every flag false expects every classifier to answer no.
struct TipoAdo {
    int code;
    bool text, date, numeric, currency, boolean;
};

// The suite's type table, plus codes that belong to no class.
const TipoAdo kTipos[] = {
    {2, 0, 0, 1, 0, 0},   {3, 0, 0, 1, 0, 0},   {4, 0, 0, 1, 0, 0},   {5, 0, 0, 1, 0, 0},   {6, 0, 0, 0, 1, 0},
    {7, 0, 1, 0, 0, 0},   {8, 1, 0, 0, 0, 0},   {11, 0, 0, 0, 0, 1},  {14, 0, 0, 1, 0, 0},  {16, 0, 0, 1, 0, 0},
    {17, 0, 0, 1, 0, 0},  {18, 0, 0, 1, 0, 0},  {19, 0, 0, 1, 0, 0},  {20, 0, 0, 1, 0, 0},  {21, 0, 0, 1, 0, 0},
    {64, 0, 1, 0, 0, 0},  {129, 1, 0, 0, 0, 0}, {130, 1, 0, 0, 0, 0}, {131, 0, 0, 1, 0, 0}, {133, 0, 1, 0, 0, 0},
    {134, 0, 1, 0, 0, 0}, {135, 0, 1, 0, 0, 0}, {137, 0, 1, 0, 0, 0}, {200, 1, 0, 0, 0, 0}, {201, 1, 0, 0, 0, 0},
    {202, 1, 0, 0, 0, 0}, {203, 1, 0, 0, 0, 0},
    // Not in any class: empty, variant, GUID, binary, variable numeric, varbinary.
    {0, 0, 0, 0, 0, 0},   {12, 0, 0, 0, 0, 0},  {72, 0, 0, 0, 0, 0},  {128, 0, 0, 0, 0, 0}, {139, 0, 0, 0, 0, 0},
    {204, 0, 0, 0, 0, 0}, {205, 0, 0, 0, 0, 0},
};

}  // namespace

// Each code is checked against all five classifiers and against ADOComilla. The expected quote is
// a single apostrophe only for text or date rows, and an empty string for numeric, currency,
// boolean and unclassified rows; a currency row, for example, expects no quote.
TEST(TiposAdo, CadaCodigoCaeEnSuClaseYTomaSuComilla) {
    for (const TipoAdo& t : kTipos) {
        // Tags any failure with the code, so one loop over the whole table still names the failing
        // row.
        SCOPED_TRACE(t.code);
        EXPECT_EQ(DB_Dll::ADOText(t.code), t.text);
        EXPECT_EQ(DB_Dll::adodate(t.code), t.date);
        EXPECT_EQ(DB_Dll::ADONumeric(t.code), t.numeric);
        EXPECT_EQ(DB_Dll::ADOCurrency(t.code), t.currency);
        EXPECT_EQ(DB_Dll::ADOBoolean(t.code), t.boolean);
        EXPECT_EQ(DB_Dll::ADOComilla(t.code), t.text || t.date ? QStringLiteral("'") : QString());
    }
}

using ValoresSql = DbPrueba;

// A null value gives the unquoted word NULL whatever quote is passed: none, "'" or "X". The
// default quote wraps text in apostrophes, and an empty quote passes "12" through as it is. "@"
// marks a numeric literal, written with a dot as decimal separator, so "12,5" must not come back
// with a comma in it.
TEST_F(ValoresSql, LiteralesDeTextoNumeroYNulo) {
    EXPECT_EQ(db.SQLValue(QVariant()).toString(), "NULL");
    EXPECT_EQ(db.SQLValue(QVariant(), "'").toString(), "NULL");
    EXPECT_EQ(db.SQLValue(QVariant(), "X").toString(), "NULL");
    EXPECT_EQ(db.SQLValue(QStringLiteral("ABC")).toString(), "'ABC'");
    // Documented: the value is not escaped; callers that need escaping do it themselves.
    EXPECT_EQ(db.SQLValue(QStringLiteral("O'Brien")).toString(), "'O'Brien'");
    EXPECT_EQ(db.SQLValue(QStringLiteral("12"), "").toString(), "12");
    EXPECT_EQ(db.SQLValue(42, "@").toString(), "42");
    EXPECT_EQ(db.SQLValue(QStringLiteral("12.5"), "@").toString(), "12.5");
    EXPECT_EQ(db.SQLValue(1234.5678, "@").toString(), "1234.5678");
    EXPECT_FALSE(db.SQLValue(QStringLiteral("12,5"), "@").toString().contains(','));
}

// Unlike the other quotes, a null paired with the "@" numeric marker is not written as NULL:
// SQLValue throws ado::AdoError and leaves the caller to handle it.
TEST_F(ValoresSql, NuloComoImporteFallaHaciaElLlamador) {
    EXPECT_THROW(db.SQLValue(QVariant(), "@"), ado::AdoError);
}

// Each row gives an input and the expected result of all four name helpers. Brackets are added
// only to the spaced name and the "->" name, and a bracketed name keeps them. StripConnect drops "
// ->" and what follows it. StripFileName returns the folder without its trailing separator, for
// backslash and slash paths alike, and an empty string when there is no folder.
TEST(NombresDeObjetos, CorchetesDuenoConexionYArchivo) {
    struct Caso {
        QString entrada;
        QString addBrackets, stripBrackets, stripConnect, stripFileName;
    };
    const Caso casos[] = {
        {"Nro Asiento", "[Nro Asiento]", "Nro Asiento", "Nro Asiento", ""},
        {"[Nro Asiento]", "[Nro Asiento]", "Nro Asiento", "[Nro Asiento]", ""},
        {"NRO", "NRO", "NRO", "NRO", ""},
        {"MA_CUENTAS ->CONTA", "[MA_CUENTAS ->CONTA]", "MA_CUENTAS ->CONTA", "MA_CUENTAS", ""},
        {"C:\\DATOS\\CONTA.MDB", "C:\\DATOS\\CONTA.MDB", "C:\\DATOS\\CONTA.MDB", "C:\\DATOS\\CONTA.MDB", "C:\\DATOS"},
        {"/srv/datos/conta.db", "/srv/datos/conta.db", "/srv/datos/conta.db", "/srv/datos/conta.db", "/srv/datos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        EXPECT_EQ(DB_Dll::AddBrackets(c.entrada), c.addBrackets);
        EXPECT_EQ(DB_Dll::StripBrackets(c.entrada), c.stripBrackets);
        EXPECT_EQ(DB_Dll::StripConnect(c.entrada), c.stripConnect);
        EXPECT_EQ(DB_Dll::StripFileName(c.entrada), c.stripFileName);
    }
}

// StripOwner takes its argument by reference. It returns the name after the first dot and also
// writes that back into n, so the caller's variable changes too. With "a.b.c" only the first part
// goes, leaving "b.c", and a name without a dot comes back unchanged.
TEST(NombresDeObjetos, DuenoYPartesReemplazanLaVariableDelLlamador) {
    QString n = "dbo.MA_CUENTAS";
    EXPECT_EQ(DB_Dll::StripOwner(n), "MA_CUENTAS");
    EXPECT_EQ(n, "MA_CUENTAS");
    n = "a.b.c";
    EXPECT_EQ(DB_Dll::StripOwner(n), "b.c");
    n = "MA_CUENTAS";
    EXPECT_EQ(DB_Dll::StripOwner(n), "MA_CUENTAS");

    // stSTF splits at a dot: part 1 returns what follows the dot, part 0 what precedes it, and a
    // dotless name with part 1 returns itself. Two-part names leave the caller's variable as it
    // was. With a three-part name the owner is first stripped from the variable, which ends as
    // "MV_ASIENTOS.FECHA", and both parts return that text.
    struct Caso {
        QString entrada;
        int parte;
        QString resultado, variableDespues;
    };
    const Caso casos[] = {
        {"MV_ASIENTOS.FECHA", 1, "FECHA", "MV_ASIENTOS.FECHA"},
        {"MV_ASIENTOS.FECHA", 0, "MV_ASIENTOS", "MV_ASIENTOS.FECHA"},
        {"FECHA", 1, "FECHA", "FECHA"},
        {"dbo.MV_ASIENTOS.FECHA", 1, "MV_ASIENTOS.FECHA", "MV_ASIENTOS.FECHA"},
        {"dbo.MV_ASIENTOS.FECHA", 0, "MV_ASIENTOS.FECHA", "MV_ASIENTOS.FECHA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        // A fresh copy for each row, because stSTF may rewrite its argument.
        QString v = c.entrada;
        EXPECT_EQ(DB_Dll::stSTF(v, c.parte), c.resultado);
        EXPECT_EQ(v, c.variableDespues);
    }
}

// Each impossible cut must throw ado::AdoError with Number 5: a lone "[", a "->" with nothing
// before it, and part 0 of a name without a dot. StripFileName instead returns an empty string for
// a name without a folder and does not throw.
TEST(NombresDeObjetos, CortesImposiblesFallanComoErrorCinco) {
    QString sinPunto = "FECHA";
    for (const auto& llamada : std::vector<std::function<void()>>{
             [] { DB_Dll::StripBrackets("["); },
             [] { DB_Dll::StripConnect("->CONTA"); },
             [&] { DB_Dll::stSTF(sinPunto, 0); },
         }) {
        try {
            llamada();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const ado::AdoError& e) {
            EXPECT_EQ(e.Number(), 5);
        }
    }
    EXPECT_EQ(DB_Dll::StripFileName("CONTA.MDB"), "");
}

// QConsulta and QGridConsulta are called on a DB_Dll that has no connection. They must show
// nothing through the interaction and must not leave a connection behind.
TEST(NombresDeObjetos, OperacionesSinEfectoAceptanSusArgumentos) {
    suite::ScriptedInteraction ui;
    DB_Dll db(ui);
    db.QConsulta("MA_CUENTAS", {}, {}, {});
    db.QGridConsulta("SELECT 1", {}, "");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(db.hasConnection());
}
