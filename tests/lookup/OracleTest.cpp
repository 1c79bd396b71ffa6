// The lookup over a recording connection: on Oracle every statement it sends,
// by any road (the lists, the tree, the key check on accept, the filters, the
// missing-stock record), reaches the engine in Oracle's dialect; dates are
// written in each engine's own form.
#include "database/RecordingConnection.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kOracle = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=clave;";
const QString kSqlServer = "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=ana;Pwd=clave;";

// A session whose database object talks to a recording connection, and its lookup object.
struct SesionGrabada {
    explicit SesionGrabada(const QString& cadena) {
        sesion.carpetaPrograma = carpeta.path() + "/";
        auto c = std::make_unique<RecordingConnection>();
        cnn = c.get();
        c->abrirSinRegistrar(cadena);
        const std::vector<ado::FieldInfo> posiciones = {{"IDPOSICION", ado::adVarWChar, 10},
                                                        {"DESCRIPCION", ado::adVarWChar, 60}};
        const std::vector<ado::FieldInfo> articulos = {{"IDARTICULO", ado::adVarWChar, 25},
                                                       {"DESCRIPCION", ado::adVarWChar, 100}};
        const std::vector<ado::FieldInfo> faltantes = {{"ID", ado::adInteger, 4}, {"FECHAHORA", ado::adDBTimeStamp, 16}};
        c->resultados = {
            {"MA_POSICIONES", {posiciones, {{"1", "Depósito"}, {"11", "Nave A"}}}},
            {"MA_ARTICULOS", {articulos, {{"A1", "Tornillo"}, {"A2", "Tuerca"}}}},
            {"V_MV_FALTANTES", {faltantes, {{1, QDateTime(QDate(2024, 3, 5), QTime(9, 0))}}}},
        };
        DB_Dll& db = sesion.db();
        db.setConnection(std::move(c));
        db.gConnString = cadena;
        db.gUsuario = "ana";
        db.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0, 250)); };
        instalarConsultas(sesion);
        cons = dynamic_cast<Lib_ClsCons3*>(&sesion.consultas());
    }

    // Every statement the engine received, in order.
    QStringList sentencias() const {
        QStringList l;
        for (const QString& c : cnn->calls)
            for (const char* prefijo : {"Abrir ", "Execute "})
                if (c.startsWith(QLatin1String(prefijo))) l << c.mid(qstrlen(prefijo));
        return l;
    }
    bool alguna(const QString& parte) const {
        const QStringList l = sentencias();
        return std::any_of(l.begin(), l.end(), [&](const QString& s) { return s.contains(parte); });
    }

    // F12 on the first article of a list, answered Yes.
    void faltante() {
        ui.messageAnswers = {suite::vbYes};
        cons->mostrarLista = [](Lib_FrmCons3& f) {
            f.seleccionar(0);
            f.FaltanteStock();
            f.CmdAceptar_Click();
        };
        cons->ConsultaSearch("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY 1");
    }

    suite::ScriptedInteraction ui;
    QTemporaryDir carpeta;
    Sesion sesion{ui};
    RecordingConnection* cnn = nullptr;
    Lib_ClsCons3* cons = nullptr;
};

TEST(ConsultasEnOracle, EveryStatementReachesTheEngineInOraclesDialect) {
    SesionGrabada g(kOracle);
    ASSERT_TRUE(g.sesion.db().isOracle());
    ASSERT_NE(g.cons, nullptr);
    // The tree: a filter, then accepting a node, which looks its code up.
    g.cons->CampoDevuelto = "IDPOSICION";
    g.cons->mostrarArbol = [](Lib_FrmCons3Tree& f) {
        f.CmbSearch_Change("nave");
        f.Filtrar();
        f.seleccionar(f.indiceDe("A11"));
        f.CmdAceptar_Click();
    };
    g.cons->ConsultaSearch("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION", nullptr, {}, nullptr,
                           nullptr, {}, true);
    EXPECT_EQ(g.cons->ValorDevuelto.toString(), "1");  // the recording answers its first row to any key

    // A list built from the table's columns, and a caller's statement with a
    // quoted name and a filter; then a missing-stock record.
    g.cons->mostrarLista = [](Lib_FrmCons3& f) { f.CmdAceptar_Click(); };
    g.cons->ConsultaSearch("MA_POSICIONES");
    g.cons->mostrarLista = [](Lib_FrmCons3& f) {
        f.CmbSearch_Change(1, "torn");
        f.Filtrar(1);
        f.CmdAceptar_Click();
    };
    g.cons->ConsultaSearch("SELECT IDARTICULO, DESCRIPCION AS [Descripción del artículo] FROM V_MA_ARTICULOS ORDER BY 1");
    g.faltante();

    EXPECT_TRUE(g.alguna("LTRIM(RTRIM(IDPOSICION))")) << "the key check";
    EXPECT_TRUE(g.alguna("DESCRIPCION,IDPOSICION FROM MA_POSICIONES")) << "the statement built from the columns";
    EXPECT_TRUE(g.alguna("INSERT INTO V_MV_FALTANTES")) << "the missing-stock record";
    // Oracle's LIKE tells letter case apart: the filters compare in upper case.
    EXPECT_TRUE(g.alguna("UPPER(Descripcion) like UPPER('%nave%')"));
    EXPECT_TRUE(g.alguna("UPPER(DESCRIPCION) like UPPER('torn%')"));

    const QRegularExpression top("\\bTOP\\b", QRegularExpression::CaseInsensitiveOption);
    for (const QString& s : g.sentencias()) {
        EXPECT_FALSE(s.contains(top)) << s.toStdString();
        EXPECT_FALSE(s.contains('[') || s.contains(']')) << s.toStdString();
    }
    EXPECT_EQ(g.ui.messages().size(), 1u) << "only the missing-stock question";
}

TEST(ConsultasGrabadas, DatesAreWrittenInTheEnginesOwnForm) {
    struct Caso {
        QString cadena;
        const char* momento;  // the missing-stock record's
        const char* dia;      // a day typed over a date column
    };
    const Caso casos[] = {
        {kSqlServer, "values('20240305 14:30:00','A1", "(FECHAHORA >= '20240305' AND FECHAHORA < '20240306')"},
        {kOracle, "values(TO_DATE('2024-03-05 14:30:00','YYYY-MM-DD HH24:MI:SS'),'A1",
         "(FECHAHORA >= TO_DATE('2024-03-05','YYYY-MM-DD') AND FECHAHORA < TO_DATE('2024-03-06','YYYY-MM-DD'))"},
    };
    for (const Caso& c : casos) {
        SesionGrabada g(c.cadena);
        g.faltante();
        g.cons->mostrarLista = [](Lib_FrmCons3& f) {
            f.CmbSearch_Change(1, "05/03/2024");
            f.Filtrar(1);
        };
        g.cons->ConsultaSearch("SELECT ID, FECHAHORA FROM V_MV_FALTANTES");
        const std::string enviadas = g.sentencias().join('\n').toStdString();
        EXPECT_TRUE(g.alguna(c.momento)) << enviadas;
        EXPECT_TRUE(g.alguna(c.dia)) << enviadas;
    }
}

}  // namespace
