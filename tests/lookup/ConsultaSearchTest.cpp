// Lib_ClsCons3: the statement each lookup shows, the dialog it opens, the
// outputs it leaves and the caller's arguments after it.
#include "BaseConsultas.h"

#include "startup/MascaraConsulta.h"

#include <QFile>

using namespace pruebas;

namespace {

// `campoBusqueda` and `where` are passed by pointer. What the call leaves in them is checked
// against `campoDespues` and `whereDespues`.
struct CasoSentencia {
    const char* nombre;
    QString sql;
    QString campoBusqueda;  // in
    QString where;          // in
    QString sentenciaOpcional;
    QString topConsArt;     // empty: no row
    QString esperada;
    QString campoDespues;
    QString whereDespues;
};

// No members of its own; the fixture does everything.
class ConsultaSearchTest : public BaseConsultas {};

// Expected behaviour, case by case: a caller's condition replaces the table default and comes back
// wrapped in spaces and parentheses. A one-character condition, or one already in parentheses, is
// left as given. Automatic PRODUCTOS statements get no WHERE at all. TopConsArt values of 0, a
// negative number or a non-number fall back to 1000. The value 12.5 rounds half to even, giving
// 12.
TEST_F(ConsultaSearchTest, BuildsTheStatementFromTheDefinitionsTheTableOrTheCaller) {
    const std::vector<CasoSentencia> casos = {
        {"record with table default", "VT_CLIENTES", "", "", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"suppliers default, caller's sort column", "VT_PROVEEDORES", "CODIGO", "", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 ORDER BY CODIGO", "CODIGO", ""},
        {"articles read from the T view", "V_MA_ARTICULOS", "", "", "", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION",
         "DESCRIPCION", ""},
        {"caller's condition instead of the default", "V_MA_ARTICULOS", "", "PRECIO1 > 2", "", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE  (PRECIO1 > 2)  ORDER BY DESCRIPCION",
         "DESCRIPCION", " (PRECIO1 > 2) "},
        {"TopConsArt 250", "VT_CLIENTES", "", "", "", "250",
         "SELECT TOP 250 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"TopConsArt 0", "VT_CLIENTES", "", "", "", "0",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"TopConsArt not a number", "VT_CLIENTES", "", "", "", "muchas",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"TopConsArt halves to even", "VT_CLIENTES", "", "", "", "12.5",
         "SELECT TOP 12 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"TopConsArt negative", "VT_CLIENTES", "", "", "", "-5",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"automatic: reverse order, description wins", "PRODUCTOS", "CODIGO", "", "", "",
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM PRODUCTOS ORDER BY DESCRIPCION", "DESCRIPCION", ""},
        {"automatic: no condition at all", "PRODUCTOS", "", "x = 1", "", "",
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM PRODUCTOS ORDER BY DESCRIPCION", "DESCRIPCION", " (x = 1) "},
        {"deposits", "V_TA_DEPOSITO", "DESCRIPCION", "", "", "",
         "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO ORDER BY IDDEPOSITO", "IDDEPOSITO", ""},
        {"optional statement", "PRODUCTOS", "", "", "SELECT CODIGO, DESCRIPCION FROM PRODUCTOS", "",
         "SELECT CODIGO, DESCRIPCION FROM PRODUCTOS", "", ""},
        {"caller's statement", "select IDARTICULO, DESCRIPCION from V_MA_ARTICULOS order by IDARTICULO", "", "", "", "",
         "select IDARTICULO, DESCRIPCION from VT_MA_ARTICULOS order by IDARTICULO", "", ""},
        {"one-character condition", "VT_CLIENTES", "", "1", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE 1 ORDER BY RAZON_SOCIAL", "RAZON_SOCIAL",
         "1"},
        {"condition already in parentheses", "PRODUCTOS", "", "(a = 1)", "", "",
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM PRODUCTOS ORDER BY DESCRIPCION", "DESCRIPCION", "(a = 1)"},
    };
    for (const CasoSentencia& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Configuration is cleared on every pass, so a TopConsArt row from one case does not leak
        // into the next.
        base.exec({"DELETE FROM TA_CONFIGURACION"});
        if (!c.topConsArt.isEmpty()) configurar("TopConsArt", c.topConsArt);
        // Reset so that `listas` counts only this case's call.
        visto = {};
        QString campo = c.campoBusqueda, where = c.where;
        cons->ConsultaSearch(c.sql, nullptr, {}, &campo, &where, c.sentenciaOpcional);
        EXPECT_EQ(visto.listas, 1);
        EXPECT_EQ(visto.arboles, 0);
        EXPECT_EQ(visto.sentencia, c.esperada);
        // The dialog sorts on its own exactly when the statement has no ORDER BY, as in the
        // optional-statement case.
        EXPECT_EQ(visto.ordenarPorLwv, !c.esperada.contains("ORDER BY", Qt::CaseInsensitive));
        EXPECT_EQ(campo, c.campoDespues);
        EXPECT_EQ(where, c.whereDespues);
    }
    // The test also checks that no message appeared in any case. If one did, the joined texts
    // explain the failure.
    EXPECT_TRUE(ui.messages().empty()) << mensajes().join(" | ").toStdString();
}

// Without a usable definition, the statement lists the view's columns in reverse order. `preparar`
// runs on the same fixture each time, so each case starts from the changes the earlier cases made.
TEST_F(ConsultaSearchTest, WithoutDefinitionsTheStatementIsBuiltFromTheColumns) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
    };
    const std::vector<Caso> casos = {
        {"switch off", [&] { cons->gUsarMascarasConsultas = false; }},
        {"file missing", [&] { QFile::remove(cons->gRutaMascaraConsultas); }},
        {"no record for the table",
         [&] {
             QFile::remove(cons->gRutaMascaraConsultas);
             MascaraConsulta m;
             m.NombreMascara = "OTRA";
             m.TablaMascara = "OTRA_TABLA";
             m.CamposMascara = "|A|B|";
             // Writes a record for another table only, so VT_CLIENTES still has no definition.
             agregarMascara(cons->gRutaMascaraConsultas, m);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        cons->ConsultaSearch("VT_CLIENTES");
        // The first column kept is the sort column when none is a description or a name.
        EXPECT_EQ(visto.sentencia,
                  "SELECT TOP 1000 Dada_De_Baja,CONTACTO,RAZON_SOCIAL,CODIGO FROM VT_CLIENTES ORDER BY CODIGO");
    }
    EXPECT_TRUE(ui.messages().empty());
}

// A definition with one column cannot open without a sort column. The first call shows a notice
// and leaves everything the caller set untouched. The second call supplies `campo`, opens the list
// sorted on it, and then resets `cmps`, CampoDevuelto and Checks.
TEST_F(ConsultaSearchTest, ARecordWithOneColumnNeedsASortColumn) {
    MascaraConsulta m;
    m.NombreMascara = "UNA";
    m.TablaMascara = "V_TA_UNA";
    m.CamposMascara = "|NOMBRE|";
    agregarMascara(cons->gRutaMascaraConsultas, m);

    Coleccion cmps = nuevaColeccion();
    cmps->append("NOMBRE");
    cons->CampoDevuelto = "NOMBRE";
    cons->Checks = true;
    cons->ValorDevuelto = "antes";
    cons->ConsultaSearch("V_TA_UNA", &cmps);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "Debe configurar la consulta para esta tabla");
    EXPECT_EQ(ui.messages()[0].title, "Aviso al operador");
    EXPECT_EQ(ui.messages()[0].style, suite::vbInformation);
    // The notice appears in place of either dialog.
    EXPECT_EQ(visto.listas + visto.arboles, 0);
    // Everything as the caller left it.
    ASSERT_TRUE(cmps);
    EXPECT_EQ(cmps->size(), 1);
    EXPECT_EQ(cons->CampoDevuelto, "NOMBRE");
    EXPECT_TRUE(cons->Checks);
    EXPECT_EQ(cons->ValorDevuelto, QVariant("antes"));

    QString campo = "NOMBRE";
    cons->ConsultaSearch("V_TA_UNA", &cmps, {}, &campo);
    EXPECT_EQ(visto.listas, 1);
    EXPECT_EQ(visto.sentencia, "SELECT TOP 1000 NOMBRE FROM V_TA_UNA ORDER BY NOMBRE");
    EXPECT_FALSE(cmps);
    EXPECT_EQ(cons->CampoDevuelto, "");
    EXPECT_FALSE(cons->Checks);
}

// The Clave argument "alm" fills the first search box and selects the row for C002. The result
// holds one value per requested name, in order, and NO_EXISTE also yields C002.
TEST_F(ConsultaSearchTest, APickReturnsTheNamedColumnsAndTheReturnedValue) {
    Coleccion cmps = nuevaColeccion();
    *cmps << "CODIGO" << "NO_EXISTE" << "CONTACTO";
    // Keeps a second handle on the same collection, so the test can see it emptied after `cmps` is
    // released.
    const Coleccion mismaColeccion = cmps;
    cons->CampoDevuelto = "CODIGO";
    cons->Cantidades = nuevaColeccion();
    guionLista([](Lib_FrmCons3& f) {
        EXPECT_EQ(f.cajas()[0].Text, "alm");          // Clave starts in the first box...
        EXPECT_EQ(f.valorEn(f.seleccionada(), 2), "C002");  // ...and found its row
        f.CmdAceptar_Click();
    });
    cons->ConsultaSearch("VT_CLIENTES", &cmps, "alm");
    EXPECT_EQ(visto.filtroInicial, "alm");
    EXPECT_EQ(visto.campoBusqueda, "RAZON_SOCIAL");
    EXPECT_EQ(visto.columnas, QStringList({"RAZON_SOCIAL", "CODIGO", "CONTACTO"}));
    // Four clients exist, but the default condition removes C004.
    EXPECT_EQ(visto.filas, 3);  // the client that was dropped is not offered
    ASSERT_TRUE(cons->Valores);
    EXPECT_EQ(textosDe(cons->Valores), QStringList({"C002", "C002", "Luis"}));
    EXPECT_EQ(cons->ValorDevuelto.toString(), "C002");
    ASSERT_TRUE(cons->Cantidades);
    EXPECT_TRUE(cons->Cantidades->isEmpty());
    // The caller's collection was emptied and its reference released.
    EXPECT_FALSE(cmps);
    EXPECT_TRUE(mismaColeccion->isEmpty());
    EXPECT_EQ(cons->CampoDevuelto, "");
}

// The pipe-separated values C003 and C001 pre-check their rows. Checking row 1 (C002) as well
// makes all three come back, in display order.
TEST_F(ConsultaSearchTest, CheckBoxesReturnTheCheckedRowsAndResetChecks) {
    cons->CampoDevuelto = "CODIGO";
    cons->Checks = true;
    guionLista([](Lib_FrmCons3& f) {
        EXPECT_TRUE(f.listaCheckboxes());
        std::vector<bool> marcas;
        for (const FilaConsulta& fila : f.filas()) marcas.push_back(fila.Checked);
        EXPECT_EQ(marcas, std::vector<bool>({true, false, true}));
        f.marcar(1, true);
        f.CmdAceptar_Click();
    });
    cons->ConsultaSearch("VT_CLIENTES", nullptr, {}, nullptr, nullptr, {}, false, "C003|C001");
    EXPECT_TRUE(visto.checkBoxes);
    // Sorted by name: abasto del Sur (C003), Almacén Central (C002), Distribuidora Norte (C001).
    EXPECT_EQ(textosDe(cons->Valores), QStringList({"C003", "C002", "C001"}));
    EXPECT_FALSE(cons->Checks);
    EXPECT_EQ(cons->CampoDevuelto, "");
}

// On cancel, Valores is released and ValorDevuelto emptied. Cantidades is still set, and the
// caller's collection is released as on accept.
TEST_F(ConsultaSearchTest, CancellingReleasesValores) {
    cons->ValorDevuelto = "viejo";
    Coleccion cmps = nuevaColeccion();
    cmps->append("CODIGO");
    guionLista([](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
    cons->ConsultaSearch("VT_CLIENTES", &cmps);
    EXPECT_FALSE(cons->Valores);
    EXPECT_EQ(cons->ValorDevuelto.toString(), "");
    ASSERT_TRUE(cons->Cantidades);
    EXPECT_FALSE(cmps);
}

// The seventh argument set to true opens the tree instead of the list. The five cost centres give
// six nodes. The caller's Cantidades object is kept as the same instance, and CampoDevuelto and
// Checks are reset after the pick.
TEST_F(ConsultaSearchTest, TheTreeIsOpenedOnRequestAndLeavesCantidades) {
    const Coleccion cantidades = nuevaColeccion();
    cantidades->append(7);
    cons->Cantidades = cantidades;
    cons->CampoDevuelto = "CODIGO";
    guionArbol([](Lib_FrmCons3Tree& f) {
        f.seleccionar(f.indiceDe("A111"));
        f.CmdAceptar_Click();
    });
    QString campo = "CODIGO";
    // `campo` names the returned column, and the picked node returns the code 111.
    cons->ConsultaSearch("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO", nullptr, {}, &campo, nullptr, {}, true);
    EXPECT_EQ(visto.arboles, 1);
    EXPECT_EQ(visto.listas, 0);
    EXPECT_EQ(visto.campoDevuelto, "CODIGO");
    EXPECT_EQ(visto.filas, 6);
    EXPECT_EQ(cons->ValorDevuelto.toString(), "111");
    ASSERT_TRUE(cons->Valores);
    EXPECT_EQ(cons->Cantidades, cantidades);
    EXPECT_EQ(cons->CampoDevuelto, "");
    EXPECT_FALSE(cons->Checks);
}

// Settings are read when the object is built. Missing stock levels read as QVariant(0), and the
// values are kept as text, unconverted.
TEST_F(ConsultaSearchTest, SettingsAreReadAtCreation) {
    configurar("MostrarStockenConsultas", "SI");
    configurar("Stk_Nivel1", "255");
    configurar("Stk_Nivel3", "&H00FF00&");
    configurar("UsaConsultaLike", "SI");
    Lib_ClsCons3 nuevo(*sesion);
    EXPECT_EQ(nuevo.MuestraStock, "SI");
    EXPECT_EQ(nuevo.StkNivel1.toString(), "255");
    EXPECT_EQ(nuevo.StkNivel2, QVariant(0));
    EXPECT_EQ(nuevo.StkNivel3.toString(), "&H00FF00&");
    EXPECT_EQ(nuevo.StkNivel4, QVariant(0));
    EXPECT_TRUE(nuevo.usaConsultaLike());
    ASSERT_TRUE(nuevo.CmpsDevueltos);
    EXPECT_TRUE(nuevo.CmpsDevueltos->isEmpty());
    ASSERT_TRUE(nuevo.Valores);
    // The session's object was created before these rows existed.
    EXPECT_FALSE(cons->usaConsultaLike());
    EXPECT_EQ(cons->MuestraStock, " ");
}

// The first character of each option sets its initial check: '1' checks it, while '0' and 'x'
// leave it unchecked. That character is removed from the shown text. A flat list and a single
// array-valued entry behave the same. The return value is empty, and the checked texts go to
// Valores.
TEST_F(ConsultaSearchTest, CheckOpcionesShowsTheInitialStatesAndReturnsTheCheckedTexts) {
    for (const bool comoArreglo : {false, true}) {
        SCOPED_TRACE(comoArreglo ? "one array" : "separate options");
        QStringList vistos;
        std::vector<bool> marcas;
        guionLista([&](Lib_FrmCons3& f) {
            EXPECT_EQ(f.Caption, "Elija");
            EXPECT_FALSE(f.CmdNuevaVisible);
            EXPECT_TRUE(f.listaCheckboxes());
            ASSERT_EQ(f.columnas().size(), 1u);
            EXPECT_EQ(f.columnas()[0].Text, "Elija");
            vistos = primeraColumna(f);
            for (const FilaConsulta& fila : f.filas()) marcas.push_back(fila.Checked);
            // Checks "Tres", so Valores gets "Uno" and "Tres" in row order.
            f.marcar(2, true);
            f.CmdAceptar_Click();
        });
        const QVariantList opciones = {"1Uno", "0Dos", "xTres"};
        const QString r = comoArreglo ? cons->CheckOpciones("Elija", nullptr, {QVariant(opciones)})
                                      : cons->CheckOpciones("Elija", nullptr, opciones);
        EXPECT_EQ(r, "");
        EXPECT_EQ(vistos, QStringList({"Uno", "Dos", "Tres"}));
        EXPECT_EQ(marcas, std::vector<bool>({true, false, false}));
        EXPECT_EQ(textosDe(cons->Valores), QStringList({"Uno", "Tres"}));
    }
    // A single option accepted untouched comes back in Valores, because it starts checked.
    guionLista([](Lib_FrmCons3& f) { f.CmdAceptar_Click(); });
    cons->CheckOpciones("Una", nullptr, {"1Sola"});
    EXPECT_EQ(textosDe(cons->Valores), QStringList({"Sola"}));
}

// Returns the selected text on accept, and an empty string on cancel or when the dialog closes
// untouched.
TEST_F(ConsultaSearchTest, MenuOpcionesReturnsThePickOrNothing) {
    guionLista([](Lib_FrmCons3& f) {
        EXPECT_FALSE(f.listaCheckboxes());
        EXPECT_EQ(primeraColumna(f), QStringList({"Alta", "Baja"}));
        f.seleccionar(1);
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(cons->MenuOpciones("Operación", {"Alta", "Baja"}), "Baja");
    guionLista([](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
    EXPECT_EQ(cons->MenuOpciones("Operación", {"Alta", "Baja"}), "");
    guionLista();  // closed without touching it
    EXPECT_EQ(cons->MenuOpciones("Operación", {"Alta", "Baja"}), "");
}

// The recorder reads the window width and whether Cancel lies to the right of Accept.
TEST_F(ConsultaSearchTest, ThePickersSizeTheWindowToTheirLongestText) {
    double ancho = 0;
    bool cancelarAlLado = false;
    guionLista([&](Lib_FrmCons3& f) {
        ancho = f.ventana.Width;
        cancelarAlLado = f.CmdCancelar.Left >= f.CmdAceptar.Left + f.CmdAceptar.Width;
    });
    const QString larga(50, QLatin1Char('o'));
    cons->MenuOpciones("Uno", {larga, "x"});
    // The longest text measures 50 × 100 = 5000, and the window comes out at 6000.
    EXPECT_DOUBLE_EQ(ancho, 120.0 * 50);
    // A short list still leaves room for both buttons.
    cons->MenuOpciones("Uno", {"Sí", "No"});
    // Two short options measure less than the buttons need, so the width is set by the two buttons
    // plus 400 plus the border.
    EXPECT_DOUBLE_EQ(ancho, 2 * Lib_FrmCons3::kAnchoBoton + 400 + Lib_FrmCons3::kBordeAncho);
    EXPECT_TRUE(cancelarAlLado);
}

// A new Sesion that has not been through instalarConsultas does not get a Lib_ClsCons3. Only the
// fixture's session does.
TEST_F(ConsultaSearchTest, TheInstalledFactoryMakesTheSessionsLookupObject) {
    Sesion otra(ui);
    EXPECT_EQ(dynamic_cast<Lib_ClsCons3*>(&otra.consultas()), nullptr);
    EXPECT_NE(dynamic_cast<Lib_ClsCons3*>(&sesion->consultas()), nullptr);
}

}  // namespace
