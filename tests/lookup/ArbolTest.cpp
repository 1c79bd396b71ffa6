// Lib_FrmCons3Tree: the hierarchy by code prefixes, checking down, the
// incremental search, the F5 filter, accept with its look-ups, cancel.
#include "BaseConsultas.h"

#include "lookup/DialogoFrmCons3Tree.h"

#include <QPushButton>
#include <QTreeWidget>
#include <deque>

using namespace pruebas;

namespace {

// The helpers build a tree dialog through Form_Load and read back its nodes.
class ArbolTest : public BaseConsultas {
protected:
    // SQL, CampoDevuelto and CheckBoxes are set before Form_Load, which builds the tree from them.
    std::unique_ptr<Lib_FrmCons3Tree> arbol(const QString& sql, const QString& campo = {}, bool checks = false) {
        auto f = std::make_unique<Lib_FrmCons3Tree>(sesion->db());
        f->SQL = sql;
        f->CampoDevuelto = campo;
        f->CheckBoxes = checks;
        f->Form_Load();
        return f;
    }
    // Every node as "key<parent's key", in index order.
    static QStringList forma(const Lib_FrmCons3Tree& f) {
        // The root has Parent below zero, so it prints as "A<".
        QStringList l;
        for (const NodoConsulta& n : f.nodos()) l << n.Key + "<" + (n.Parent >= 0 ? f.nodos()[n.Parent].Key : QString());
        return l;
    }
    static QStringList marcados(const Lib_FrmCons3Tree& f) {
        QStringList l;
        for (const NodoConsulta& n : f.nodos())
            if (n.Checked) l << n.Key;
        return l;
    }
};

const QString kCentros = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO";

TEST_F(ArbolTest, CodesHangUnderTheirLongestLeadingCode) {
    // Keys are "A" followed by the code, and each code hangs under the longest code in the set
    // that begins it. For example, A12 goes under A1, not A11.
    auto f = arbol(kCentros);
    EXPECT_EQ(forma(*f), QStringList({"A<", "A1<A", "A11<A1", "A111<A11", "A12<A1", "A2<A"}));
    EXPECT_EQ(f->nodos()[0].Text, "Consulta...");
    EXPECT_TRUE(f->nodos()[0].Expanded);
    EXPECT_EQ(f->nodos()[3].Text, "111 - Caja chica");
    EXPECT_EQ(f->codigoDe(3), "111");

    // '35' has no leading code in the set, so it hangs directly under the root.
    auto suelto = arbol("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO UNION ALL SELECT '35', 'Suelta' ORDER BY 1");
    EXPECT_EQ(forma(*suelto).last(), "A35<A");

    // An empty result still gives the root node and no message.
    auto vacio = arbol("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE 1 = 0");
    EXPECT_EQ(forma(*vacio), QStringList({"A<"}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ArbolTest, CheckingANodeChecksSixLevelsBelowIt) {
    // CampoDevuelto is "CODIGO" although the column is named COD, so the check does not depend on
    // the field name matching.
    auto f = arbol(kCentros, "CODIGO", true);
    f->TreeV_NodeCheck(f->indiceDe("A1"), true);
    EXPECT_EQ(marcados(*f), QStringList({"A1", "A11", "A111", "A12"}));
    f->TreeV_NodeCheck(f->indiceDe("A1"), false);
    EXPECT_TRUE(marcados(*f).isEmpty());

    base.exec({"CREATE TABLE NIVELES (COD VARCHAR(10), DES VARCHAR(10))",
               "INSERT INTO NIVELES VALUES ('1','a'),('12','b'),('123','c'),('1234','d'),('12345','e'),('123456','f'),"
               "('1234567','g'),('12345678','h')"});
    // Codes 1 to 12345678 make eight nested levels. Checking A1 reaches A1234567, six levels down,
    // but not A12345678.
    auto hondo = arbol("SELECT COD, DES FROM NIVELES ORDER BY COD", "CODIGO", true);
    hondo->TreeV_NodeCheck(hondo->indiceDe("A1"), true);
    EXPECT_EQ(marcados(*hondo), QStringList({"A1", "A12", "A123", "A1234", "A12345", "A123456", "A1234567"}));
}

TEST_F(ArbolTest, TheSearchFindsCodesAndDescriptions) {
    auto f = arbol(kCentros);
    struct Caso {
        const char* texto;
        const char* clave;
    };
    // The searches run in sequence on one dialog, so a text that matches nothing ("zz") leaves the
    // previous selection, A12. Codes and descriptions are matched without regard to letter case.
    const Caso casos[] = {
        {"11", "A11"}, {"1", "A1"}, {"caja", "A111"}, {"Con", "A11"}, {"PER", "A12"}, {"zz", "A12"}, {"2", "A2"},
    };
    for (const Caso& c : casos) {
        f->CmbSearch_Change(c.texto);
        EXPECT_EQ(f->nodos()[f->seleccionado()].Key, c.clave) << c.texto;
    }
}

TEST_F(ArbolTest, F5AddsADescriptionConditionWithQuotesDoubled) {
    auto f = arbol(kCentros);
    f->CmbSearch_Change("caj");
    // 116 is F5. KeyDown returns true for it.
    EXPECT_TRUE(f->CmbSearch_KeyDown(116));
    // The condition goes before the statement's ORDER BY. The box switches to the description
    // field and is emptied.
    EXPECT_EQ(f->SQL, "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO  where Descripcion like '%caj%' ORDER BY CODIGO");
    EXPECT_EQ(f->campoCaja(), "Descripcion");
    EXPECT_EQ(f->textoCaja(), "");
    // The filter leaves only A111. With A1 and A11 gone it hangs straight under the root.
    EXPECT_EQ(forma(*f), QStringList({"A<", "A111<A"}));
    ASSERT_TRUE(f->Valores);

    auto sinOrden = arbol("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO");
    sinOrden->CmbSearch_Change("d'A");
    sinOrden->Filtrar();
    // Without ORDER BY, the condition is appended with a trailing blank, and the quote in d'A is
    // doubled.
    EXPECT_EQ(sinOrden->SQL, "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where Descripcion like '%d''A%' ");
    EXPECT_EQ(forma(*sinOrden), QStringList({"A<"}));
    sinOrden->CmbSearch_Change("ven");
    sinOrden->Filtrar();  // filters accumulate
    // Filters accumulate: a second F5 joins its condition with " and ".
    EXPECT_EQ(sinOrden->SQL, "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where Descripcion like '%d''A%'  and Descripcion "
                             "like '%ven%' ");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ArbolTest, AcceptLooksTheCodeUp) {
    struct Caso {
        const char* nombre;
        QString sql;
        QString campo;
        QString clave;
        QString esperado;
    };
    // Each case selects a node and accepts. The value returned is the node's code when that code
    // is found by the look-up tied to CampoDevuelto. "neither" returns "". A field with no look-up
    // leaves ValorDevuelto as the test preset it ("sin tocar").
    const std::vector<Caso> casos = {
        {"cost centre", kCentros, "CODIGO", "A111", "111"},
        {"account when no cost centre", "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", "codigo", "A311", "311"},
        {"neither", "SELECT '99', 'Nada'", "CODIGO", "A99", ""},
        {"restricted family", "SELECT IDFAMILIA, DESCRIPCION FROM @admin_V_TA_FAMILIAS ORDER BY 1", "IDFAMILIA", "AF11", "F11"},
        {"position", "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY 1", "IDPOSICION", "AE11", "E11"},
        {"any other field", kCentros, "DESCRIPCION", "A1", "sin tocar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = arbol(c.sql, c.campo);
        ASSERT_GE(f->indiceDe(c.clave), 0);
        // The preset shows whether accept writes ValorDevuelto at all.
        f->ValorDevuelto = "sin tocar";
        f->seleccionar(f->indiceDe(c.clave));
        f->CmdAceptar_Click();
        EXPECT_TRUE(f->oculto());
        EXPECT_EQ(f->ValorDevuelto.toString(), c.esperado);
        ASSERT_TRUE(f->Valores);
        // Without check boxes, accept still leaves an empty Valores collection rather than none.
        EXPECT_TRUE(f->Valores->isEmpty());
    }
    EXPECT_TRUE(ui.messages().empty()) << mensajes().join(" | ").toStdString();
}

TEST_F(ArbolTest, AcceptWithCheckBoxesCollectsTheCheckedCodes) {
    auto familias = arbol("SELECT IDFAMILIA, DESCRIPCION FROM @admin_V_TA_FAMILIAS ORDER BY 1", "IDFAMILIA", true);
    familias->TreeV_NodeCheck(0, true);  // the root checks everything and adds an empty code
    familias->CmdAceptar_Click();
    // For families, the checked root adds an empty code ahead of the others, and ValorDevuelto
    // becomes an empty QVariant.
    EXPECT_EQ(textosDe(familias->Valores), QStringList({"", "F1", "F11"}));
    EXPECT_EQ(familias->ValorDevuelto, QVariant());

    auto posiciones = arbol("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY 1", "IDPOSICION", true);
    posiciones->TreeV_NodeCheck(0, true);
    posiciones->CmdAceptar_Click();
    EXPECT_EQ(textosDe(posiciones->Valores), QStringList({"E1", "E11"}));  // the root has no position

    auto otro = arbol(kCentros, "DESCRIPCION", true);
    otro->TreeV_NodeCheck(1, true);
    otro->CmdAceptar_Click();
    // With a field that has no look-up, the checked codes are not collected.
    EXPECT_TRUE(otro->Valores->isEmpty());
}

TEST_F(ArbolTest, CancelReleasesTheOutputs) {
    auto f = arbol(kCentros, "CODIGO");
    f->CmpsDevueltos = nuevaColeccion();
    f->ValorDevuelto = "x";
    f->CmdCancelar_Click();
    EXPECT_TRUE(f->oculto());
    EXPECT_EQ(f->ValorDevuelto.toString(), "");
    EXPECT_FALSE(f->Valores);
    // Cancel empties ValorDevuelto and releases both output collections.
    EXPECT_FALSE(f->CmpsDevueltos);
}

TEST_F(ArbolTest, ARepeatedCodeIsReportedOnceAndAbortLeavesTheLookup) {
    // The union repeats '11' and '2'. The message counts those two rows and names the first, 11.
    const QString sql = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO UNION ALL SELECT '11', 'Otra' UNION ALL "
                        "SELECT '2', 'Otra más' ORDER BY 1, 2";
    const QStringList entero = {"A<", "A1<A", "A11<A1", "A111<A11", "A12<A1", "A2<A"};
    struct Caso {
        const char* nombre;
        std::deque<int> respuestas;
        size_t mensajes;
        bool abandonada;
    };
    // The answers are used one per message, in order. Retry reads the rows again and meets the
    // same codes, so it shows a second message, which the queued ignore answers.
    const Caso casos[] = {
        {"ignore skips every repeated row", {suite::vbIgnore}, 1, false},
        {"abort leaves", {suite::vbAbort}, 1, true},
        {"retry reads the rows again", {suite::vbRetry, suite::vbIgnore}, 2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The shown messages are cleared for each case, so the counts apply to that case alone.
        ui.shown.clear();
        ui.messageAnswers = c.respuestas;
        auto f = arbol(sql, "CODIGO");
        ASSERT_EQ(ui.messages().size(), c.mensajes);
        EXPECT_EQ(ui.messages()[0].text, "Ha ocurrido el Siguiente Error (35602) La clave no es única en la colección"
                                         "\r\nFilas con código repetido: 2 (la primera con el código 11)");
        EXPECT_TRUE(ui.messages()[0].title.contains("ArmarTreeVAutomatico"));
        EXPECT_EQ(f->oculto(), c.abandonada);
        EXPECT_EQ(f->cancelado(), c.abandonada);
        if (c.abandonada) {
            EXPECT_FALSE(f->Valores);
            EXPECT_EQ(f->ValorDevuelto.toString(), "");
        } else {
            EXPECT_EQ(forma(*f), entero);
        }
    }

    // A rebuild that meets a repeated code is left the same way.
    base.exec({"CREATE TABLE ARBOL (CODIGO VARCHAR(10), DESCRIPCION NVARCHAR(40))",
               "INSERT INTO ARBOL VALUES ('1', 'Uno'), ('2', 'Dos')"});
    ui.shown.clear();
    auto f = arbol("SELECT CODIGO, DESCRIPCION FROM ARBOL ORDER BY CODIGO", "CODIGO");
    EXPECT_TRUE(ui.messages().empty());
    // The duplicate is inserted after a clean load, so only the rebuild through CmdNueva meets it.
    base.exec({"INSERT INTO ARBOL VALUES ('1', 'Uno otra vez')"});
    ui.messageAnswers = {suite::vbAbort};
    f->CmdNueva_Click();
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(f->oculto());
    EXPECT_TRUE(f->cancelado());
}

// A tree asked for by table name: the automatic statement's first column is
// whatever the table's last column is, here a deposit shared by many rows.
TEST_F(ArbolTest, ATreeOnATableWithRepeatedCodesAsksOnceAndAbortOpensNoWindow) {
    // IDDEPOSITO becomes the table's last column, and the automatic statement puts it first.
    // Deposit 1 is shared by several positions and deposit 2 by two, so codes repeat.
    base.exec({"ALTER TABLE MA_POSICIONES ADD IDDEPOSITO INTEGER", "UPDATE MA_POSICIONES SET IDDEPOSITO = 1",
               "INSERT INTO MA_POSICIONES VALUES ('E2', 'Estante 2', 1), ('F1', 'Frío 1', 2), ('F2', 'Frío 2', 2)"});
    QStringList arboles;
    // The script records the root's children, selects the first and accepts through the real
    // dialog widgets.
    guionArbol([&](Lib_FrmCons3Tree& f) {
        DialogoFrmCons3Tree d(f);
        d.show();
        QTreeWidgetItem* raiz = d.TreeV()->topLevelItem(0);
        for (int i = 0; i < raiz->childCount(); ++i) arboles << raiz->child(i)->text(0);
        d.TreeV()->setCurrentItem(raiz->child(0));
        d.CmdAceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });

    ui.messageAnswers = {suite::vbAbort};
    cons->CampoDevuelto = "IDPOSICION";
    cons->ValorDevuelto = "antes";
    // With abort, no tree window opens, and ValorDevuelto, Valores and CampoDevuelto are all
    // cleared.
    cons->ConsultaSearch("MA_POSICIONES", nullptr, {}, nullptr, nullptr, {}, true);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains("(35602)"));
    EXPECT_TRUE(ui.messages()[0].text.endsWith("Filas con código repetido: 3 (la primera con el código 1)"));
    EXPECT_EQ(visto.arboles, 0);
    EXPECT_EQ(cons->ValorDevuelto.toString(), "");
    EXPECT_FALSE(cons->Valores);
    EXPECT_EQ(cons->CampoDevuelto, "");

    ui.shown.clear();
    ui.messageAnswers = {suite::vbIgnore};
    cons->CampoDevuelto = "CODIGO";
    cons->ConsultaSearch("MA_POSICIONES", nullptr, {}, nullptr, nullptr, {}, true);
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(visto.arboles, 1);
    // With ignore, only the first row of each repeated code stays: one node per deposit.
    EXPECT_EQ(arboles, QStringList({"1 - Estante 1", "2 - Frío 1"}));
    // With CampoDevuelto set to CODIGO, the chosen code 1 is looked up as cost centre 1.
    EXPECT_EQ(cons->ValorDevuelto.toString(), "1");  // the cost centre 1
    ASSERT_TRUE(cons->Valores);
}

TEST_F(ArbolTest, NuevaBusquedaRebuildsFromTheFilteredStatement) {
    auto f = arbol(kCentros);
    f->CmbSearch_Change("ven");
    f->Filtrar();
    // The row is inserted after filtering, and CmdNueva rebuilds from the filtered statement, so
    // A2 and the new A21 appear.
    base.exec({"INSERT INTO TA_CCOSTO VALUES ('21', 'Ventas zona sur')"});
    f->CmdNueva_Click();
    EXPECT_EQ(forma(*f), QStringList({"A<", "A2<A", "A21<A2"}));
}

}  // namespace
