// The list dialog's layout and the column widths file CONSULTASLEN.KVR.
#include "BaseConsultas.h"

#include <QDir>
#include <QFile>

using namespace pruebas;

namespace {

// Every test here works on CONSULTASLEN.KVR inside the fixture's temporary folder, so the file
// starts absent unless a test writes it.
class AnchosTest : public BaseConsultas {
protected:
    QString archivo() const { return carpeta.path() + "/CONSULTASLEN.KVR"; }
    // Writes the bytes exactly as given, including the quotes and CRLF line ends that the
    // assertions compare against.
    void escribir(const QByteArray& contenido) const {
        QFile f(archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // Returns an empty array when the file is missing or cannot be opened, so a comparison with
    // expected content then fails instead of throwing.
    QByteArray leer() const {
        QFile f(archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds the dialog without Form_Load, so no statement runs and no widths are read from the
    // file. The layout then depends only on the columns the test adds and on the screen width,
    // which defaults to 20000.
    std::unique_ptr<Lib_FrmCons3> sinCarga(double pantalla = 20000) {
        auto f = std::make_unique<Lib_FrmCons3>(sesion->db(), sesion->carpetaPrograma);
        f->anchoPantalla = pantalla;
        return f;
    }
    // Returns the column widths in column order, for comparison with the widths remembered in the
    // file.
    std::vector<double> anchos(const Lib_FrmCons3& f) const {
        std::vector<double> a;
        for (const ColumnaConsulta& c : f.columnas()) a.push_back(c.Width);
        return a;
    }
};

const QString kClientes = "SELECT RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL";

TEST_F(AnchosTest, TheBoxesSitOverTheColumnsAndTheWindowFitsThem) {
    auto f = sinCarga(10000);
    f->agregarColumna("A", 2000);
    f->agregarColumna("B", 3000);
    f->agregarFila("x");
    // Worked numbers: the columns are 2000 + 3000 wide and the margin is 360, so the needed width
    // is 5360. The scroll maximum is nearbyint((5360 + 480) * 0.6), which is 3504. The window is
    // 5640 wide, the strip is 120 narrower and the list 20 narrower again.
    f->CalcularAncho();
    EXPECT_DOUBLE_EQ(f->anchoNecesario(), 5360);                      // the list as CalcularAncho sizes it
    EXPECT_DOUBLE_EQ(f->HScroll1Max, std::nearbyint((5360 + 480) * 0.6));
    EXPECT_DOUBLE_EQ(f->ventana.Width, 5640);
    EXPECT_DOUBLE_EQ(f->picFields.Width, 5520);                       // after the resize it causes
    EXPECT_DOUBLE_EQ(f->ListView1.Width, 5500);
    EXPECT_DOUBLE_EQ(f->HScroll1.Width, 5520);
    ASSERT_GE(f->cajas().size(), 1u);
    EXPECT_DOUBLE_EQ(f->cajas()[0].Left, 0);
    // Each search box is 50 narrower than its column: 2000 gives 1950.
    EXPECT_DOUBLE_EQ(f->cajas()[0].Width, 1950);

    auto estrecha = sinCarga(5000);
    estrecha->agregarColumna("A", 5000);
    estrecha->CalcularAncho();
    // The expected window width here is 4520, which is 480 under the 5000 screen, even though the
    // single column is 5000 wide.
    EXPECT_DOUBLE_EQ(estrecha->ventana.Width, 4520);
    // The strip keeps the columns' width, so it scrolls instead of squeezing them.
    EXPECT_DOUBLE_EQ(estrecha->picFields.Width, 5360);
    estrecha->HScroll1_Change(300);
    // The scroll bar's value moves the strip left by the same amount.
    EXPECT_DOUBLE_EQ(estrecha->picFields.Left, -300);

    auto enorme = sinCarga();
    enorme->agregarColumna("A", 40000);
    enorme->CalcularAncho();
    // With a 40000 column, the test expects a scroll maximum of 32700.
    EXPECT_DOUBLE_EQ(enorme->HScroll1Max, 32700);
}

TEST_F(AnchosTest, ResizingPlacesTheStripTheFrameAndTheButtons) {
    constexpr double marco = Lib_FrmCons3::kAltoMarco;
    constexpr double boton = Lib_FrmCons3::kAnchoBoton;
    auto f = sinCarga();
    f->ventana = {0, 0, 5640, 6600};
    // Each expected top, height and left below is written out from the window's 6600 by 5640 size
    // and the form's constants.
    f->Form_Resize();
    EXPECT_DOUBLE_EQ(f->picFields.Height, 6600 - marco - 480);
    EXPECT_DOUBLE_EQ(f->ListView1.Height, 6600 - marco - 480 - marco - 600);
    EXPECT_DOUBLE_EQ(f->Frame1.Top, 6600 - marco - 420);
    EXPECT_DOUBLE_EQ(f->HScroll1.Top, 6600 - marco - 480 - Lib_FrmCons3::kAltoScroll - 120);
    EXPECT_DOUBLE_EQ(f->Frame1.Width, 5640);
    EXPECT_DOUBLE_EQ(f->CmdAceptar.Left, 100);
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Left, (5640 - boton) / 2);
    EXPECT_DOUBLE_EQ(f->CmdNueva.Left, 5640 - (boton + 150));

    // The pickers hide CmdNueva: Cancel takes its place when both buttons fit...
    f->CmdNuevaVisible = false;
    // Each Form_Resize places the buttons from their current widths, so the results below depend
    // on the order of the calls.
    f->Form_Resize();
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Left, f->CmdNueva.Left);
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Width, boton);
    // ...and both become half as wide when they do not.
    const double estrecha = 2 * boton + 300;
    f->ventana.Width = estrecha;
    // On the first resize at this width, both buttons are halved, and Cancel sits at the right
    // edge using its half width.
    f->Form_Resize();
    EXPECT_DOUBLE_EQ(f->CmdAceptar.Width, boton / 2);
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Width, boton / 2);
    EXPECT_DOUBLE_EQ(f->CmdAceptar.Left, 100);
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Left, estrecha - (boton / 2 + 150));
    EXPECT_DOUBLE_EQ(f->CmdNueva.Left, f->CmdCancelar.Left);
    // Halved now, they fit: Cancel goes where CmdNueva would be.
    f->Form_Resize();
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Width, boton / 2);
    EXPECT_DOUBLE_EQ(f->CmdCancelar.Left, estrecha - (boton + 150));
    // A window too narrow even for the halves does not shrink them again and again.
    f->ventana.Width = boton;
    // Repeated resizes must keep the halves at boton / 2 and never halve them again.
    for (int i = 0; i < 3; ++i) {
        f->Form_Resize();
        EXPECT_DOUBLE_EQ(f->CmdAceptar.Width, boton / 2);
        EXPECT_DOUBLE_EQ(f->CmdCancelar.Width, boton / 2);
    }
}

TEST_F(AnchosTest, RememberedWidthsAreAppliedFromTheTablesLines) {
    // Table names match without regard to letter case, and a later line wins. So "vt_clientes"
    // gives 1600 for the first column, "VT_CLIENTES" still supplies 2250 for the second, and the
    // "OTRA" line is ignored.
    escribir("\"OTRA\",\"100|200|300|\"\r\n"
             "\"VT_CLIENTES\",\"1500|2250|\"\r\n"
             "\"vt_clientes\",\"1600|\"\r\n");
    auto f = lista(kClientes);
    // Later lines over earlier ones; a short list leaves the rest as built.
    EXPECT_EQ(anchos(*f), std::vector<double>({1600, 2250, 6000}));
    EXPECT_DOUBLE_EQ(f->cajas()[1].Left, 1600);
    // The second box starts at the first column's width, 1600, and is 2250 - 50 wide.
    EXPECT_DOUBLE_EQ(f->cajas()[1].Width, 2200);
    EXPECT_DOUBLE_EQ(f->anchoNecesario(), 1600 + 2250 + 6000 + 360);
}

TEST_F(AnchosTest, WidthsAreWrittenOnlyWhenAsked) {
    const QByteArray antes = "\"OTRA\",\"100|\"\r\n\"VT_CLIENTES\",\"1500|2250|\"\r\n";
    // GrabarCfg is left at its default here, so the file must come back byte for byte even though
    // a width changed.
    escribir(antes);
    auto f = lista(kClientes);
    f->setAnchoColumna(2, 1234.5);
    f->Form_Unload();
    EXPECT_EQ(leer(), antes);
}

TEST_F(AnchosTest, ARewriteKeepsOtherTablesAndOneLinePerTable) {
    escribir("\"VT_CLIENTES\",\"1500|\"\r\n"
             "\"OTRA\",\"100|200|\"\r\n"
             "\"VT_CLIENTES\",\"1700|\"\r\n"
             "\"MAS\",\"5|\"\r\n");
    // With GrabarCfg set, a rewrite keeps the other tables' lines in their order and puts a single
    // line for this table at the end. That line takes 1700 from the last matching line, the built
    // width 2000 and the changed 1234.5.
    auto f = lista(kClientes, [](Lib_FrmCons3& l) { l.GrabarCfg = true; });
    f->setAnchoColumna(2, 1234.5);
    f->Form_Unload();
    EXPECT_EQ(leer(), QByteArray("\"OTRA\",\"100|200|\"\r\n"
                                 "\"MAS\",\"5|\"\r\n"
                                 "\"VT_CLIENTES\",\"1700|2000|1234.5|\"\r\n"));
    // The rewrite must leave no CONSULTASLEN.AUX file in the folder and show no message.
    EXPECT_FALSE(QFile::exists(carpeta.path() + "/CONSULTASLEN.AUX"));
    EXPECT_TRUE(ui.messages().empty());

    QFile::remove(archivo());
    // When there is no file, unloading creates one with only this statement's table and its built
    // width.
    auto nueva = lista("SELECT CODIGO FROM PRODUCTOS", [](Lib_FrmCons3& l) { l.GrabarCfg = true; });
    nueva->Form_Unload();
    EXPECT_EQ(leer(), QByteArray("\"PRODUCTOS\",\"1000|\"\r\n"));
}

TEST_F(AnchosTest, TheStockViewSharesTheArticlesLine) {
    base.exec({"CREATE VIEW STK_MA_ARTICULOS AS SELECT IDARTICULO, DESCRIPCION, Stock FROM V_MA_ARTICULOS"});
    escribir("\"VT_MA_ARTICULOS\",\"900|800|700|\"\r\n");
    // The view is referred to in mixed case, yet it reads and writes the VT_MA_ARTICULOS line.
    auto f = lista("SELECT IDARTICULO, DESCRIPCION, Stock FROM Stk_ma_articulos", [](Lib_FrmCons3& l) { l.GrabarCfg = true; });
    EXPECT_EQ(f->tabla(), "VT_MA_ARTICULOS");
    EXPECT_EQ(anchos(*f), std::vector<double>({900, 800, 700}));
    f->setAnchoColumna(0, 950);
    f->Form_Unload();
    EXPECT_EQ(leer(), QByteArray("\"VT_MA_ARTICULOS\",\"950|800|700|\"\r\n"));
}

TEST_F(AnchosTest, AFileThatCannotBeRewrittenIsReportedAtUnload) {
    // The program folder does not exist, so the rewrite at unload cannot succeed.
    Lib_FrmCons3 f(sesion->db(), carpeta.path() + "/no/existe/");
    f.SQL = "SELECT CODIGO FROM PRODUCTOS";
    f.GrabarCfg = true;
    f.Form_Load();
    f.Form_Unload();
    // The failure is shown once, as a critical operator warning.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "Aviso al Operador");
    EXPECT_EQ(ui.messages()[0].style, suite::vbCritical);
    EXPECT_TRUE(f.filas().empty());
}

}  // namespace
