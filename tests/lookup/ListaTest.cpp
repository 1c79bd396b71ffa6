// Lib_FrmCons3: columns, rows, the incremental search, the database filter,
// check boxes, quantities, stock colours, the missing-stock record, keys,
// accept and cancel.
#include "BaseConsultas.h"

#include "database/DB_Dll.h"

using namespace pruebas;

namespace {

// Fixture with no members of its own. The database, the `lista` helper, `ui` and `configurar` all
// come from BaseConsultas.
class ListaTest : public BaseConsultas {};

const QString kClientes =
    "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL";

TEST_F(ListaTest, LoadsColumnsRowsAndTheTableName) {
    auto f = lista(kClientes);
    EXPECT_EQ(f->SQL, kClientes + " ");
    // tabla() is the name that follows FROM.
    EXPECT_EQ(f->tabla(), "VT_CLIENTES");
    ASSERT_EQ(f->columnas().size(), 3u);
    EXPECT_EQ(f->columnas()[0].Text, "RAZON_SOCIAL");
    // Widths: the defined size in X's of the window's font, at most 60.
    EXPECT_DOUBLE_EQ(f->columnas()[0].Width, 6000);  // NVARCHAR(100)
    // Width is 100 units per character. VARCHAR(20) gives 2000, and NVARCHAR(100) is capped at 60
    // characters, giving 6000.
    EXPECT_DOUBLE_EQ(f->columnas()[1].Width, 2000);  // VARCHAR(20)
    // Rows keep the statement's order, and "abasto" sorts before "Almacén", so the database
    // ordering ignores case.
    EXPECT_EQ(primeraColumna(*f), QStringList({"abasto del Sur", "Almacén Central", "Distribuidora Norte"}));
    EXPECT_EQ(f->filas()[1].textos, QStringList({"Almacén Central", "C002", "Luis"}));
    // Each column gets a search box named after its field, with a TabIndex equal to the column
    // index.
    ASSERT_EQ(f->cajas().size(), 3u);
    EXPECT_EQ(f->cajas()[2].campo, "CONTACTO");
    EXPECT_TRUE(f->cajas()[2].Visible);
    EXPECT_EQ(f->cajas()[2].TabIndex, 2);
    // Valores and Cantidades exist right after loading, before any accept. articulos() is false
    // because the table is not an article view.
    ASSERT_TRUE(f->Valores);
    ASSERT_TRUE(f->Cantidades);
    EXPECT_FALSE(f->articulos());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ListaTest, NumericColumnsArePriceNamedAndWidenedAsAsked) {
    // The NOM_PCLASE1 setting renames the PRECIO1 header.
    configurar("NOM_PCLASE1", "Lista Mayorista");
    auto articulos = lista("SELECT IDARTICULO, PRECIO1, Stock FROM V_MA_ARTICULOS");
    ASSERT_EQ(articulos->columnas().size(), 3u);
    EXPECT_EQ(articulos->columnas()[1].Text, "Lista Mayorista");
    // A decimal column counts as 12 characters, so 12 × 100 = 1200.
    EXPECT_DOUBLE_EQ(articulos->columnas()[1].Width, 1200);  // DECIMAL: 12 characters
    EXPECT_TRUE(articulos->articulos());

    // ValoresDefault "@10" widens every column by 10 characters. VARCHAR(10) becomes 20 (2000),
    // and the 12-character decimal becomes 22 (2200).
    auto anchas = lista("SELECT CODIGO, PRECIO FROM PRODUCTOS", [](Lib_FrmCons3& f) { f.ValoresDefault = "@10"; });
    EXPECT_DOUBLE_EQ(anchas->columnas()[0].Width, 2000);  // VARCHAR(10) + 10
    EXPECT_DOUBLE_EQ(anchas->columnas()[1].Width, 2200);
    EXPECT_EQ(anchas->columnas()[1].Text, "PRECIO");
}

// An empty statement loads nothing, and no trailing space is appended to it. Accepting still hides
// the window and leaves an empty, non-null Valores.
TEST_F(ListaTest, AnEmptyStatementShowsNothingOfItsOwn) {
    auto f = lista("");
    EXPECT_TRUE(f->columnas().empty());
    EXPECT_TRUE(f->filas().empty());
    EXPECT_EQ(f->SQL, "");
    f->CmdAceptar_Click();
    EXPECT_TRUE(f->oculto());
    ASSERT_TRUE(f->Valores);
    EXPECT_TRUE(f->Valores->isEmpty());
}

TEST_F(ListaTest, TheIncrementalSearchSelectsTheFirstRowThatStartsWithTheText) {
    auto f = lista("SELECT CODIGO, RAZON_SOCIAL FROM MA_CUENTASADIC ORDER BY CODIGO");
    struct Caso {
        const char* texto;
        int fila;
    };
    // The search trims the text and ignores case but not accents. "almacen" misses "Almacén", so
    // the selection stays on row 4 from the case before. Case order matters, because a failed
    // search keeps the previous selection.
    const Caso casos[] = {
        {"ab", 2},     // abasto del Sur
        {"AL", 1},     // Almacén Central
        {"  Pa ", 4},  // trimmed: Papelera Oeste
        {"zz", 4},     // no match: the selection stays
        {"almacen", 4},
        {"ALMACÉN", 1},
    };
    for (const Caso& c : casos) {
        // Box 1 searches the second column, RAZON_SOCIAL.
        f->CmbSearch_Change(1, c.texto);
        EXPECT_EQ(f->seleccionada(), c.fila) << c.texto;
    }
}

TEST_F(ListaTest, F5FiltersAccumulateAndNuevaBusquedaGoesBack) {
    const QString sql = "SELECT CODIGO, RAZON_SOCIAL, CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY CODIGO";
    auto f = lista(sql);
    f->CmbSearch_Change(1, "a");
    // 116 is F5, and returning true means the key was consumed. The statement already has a WHERE,
    // so the condition is joined with " and" before the ORDER BY tail.
    EXPECT_TRUE(f->CmbSearch_KeyDown(1, 116));
    const QString primera = "SELECT CODIGO, RAZON_SOCIAL, CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0  and RAZON_SOCIAL "
                            "like 'a%' ORDER BY CODIGO ";
    EXPECT_EQ(f->SQL, primera + " ");
    // cola() keeps the ORDER BY tail so each further filter can be inserted before it.
    EXPECT_EQ(f->cola(), "ORDER BY CODIGO ");
    // The box that filtered is emptied.
    EXPECT_EQ(f->cajas()[1].Text, "");
    EXPECT_EQ(primeraColumna(*f), QStringList({"C002", "C003"}));

    // A second filter adds another " and" condition after the first. Each rebuild appends one more
    // trailing space, three by now.
    f->CmbSearch_Change(2, "e");
    f->Filtrar(2);
    EXPECT_EQ(f->SQL, "SELECT CODIGO, RAZON_SOCIAL, CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0  and RAZON_SOCIAL "
                      "like 'a%'  and CONTACTO like 'e%' ORDER BY CODIGO   ");
    EXPECT_EQ(primeraColumna(*f), QStringList({"C003"}));

    // CmdNueva restores the original statement (now with two trailing spaces), moves back to box 0
    // and reloads all three rows.
    f->CmdNueva_Click();
    EXPECT_EQ(f->SQL, sql + "  ");
    EXPECT_EQ(f->cajaActual(), 0);
    EXPECT_EQ(primeraColumna(*f).size(), 3);
}

TEST_F(ListaTest, F5OnADateColumnFindsTheTypedDay) {
    // Two rows fall on March 5, one at midnight on March 6, and one in May.
    base.exec({"INSERT INTO V_MV_FALTANTES (ID, FechaHora, IdArticulo) VALUES (1, '2024-03-05 09:00:00', 'A1'), "
               "(2, '2024-03-05 18:30:00', 'A2'), (3, '2024-03-06 00:00:00', 'A3'), (4, '2024-05-03 10:00:00', 'A4')"});
    struct Caso {
        const char* texto;
        const char* condicion;
        QStringList filas;
    };
    // A day without a time becomes a half-open range from that day to the next, so 00:00 on March
    // 6 is left out. A date with a time becomes an equality. Text that is not a date is matched
    // with like, catching all of March. There was no WHERE, so " where" opens the condition.
    const Caso casos[] = {
        {"5/3/2024", " where (FechaHora >= '2024-03-05' AND FechaHora < '2024-03-06') ", {"1", "2"}},
        {"05/03/2024 18:30", " where FechaHora = '2024-03-05 18:30:00' ", {"2"}},
        {"2024-03", " where FechaHora like '2024-03%' ", {"1", "2", "3"}},  // no date: compared as text
    };
    for (const Caso& c : casos) {
        auto f = lista("SELECT ID, FechaHora, IdArticulo FROM V_MV_FALTANTES ORDER BY ID");
        f->CmbSearch_Change(1, c.texto);
        f->Filtrar(1);
        EXPECT_EQ(f->SQL, QString("SELECT ID, FechaHora, IdArticulo FROM V_MV_FALTANTES ") + c.condicion + "ORDER BY ID  ")
            << c.texto;
        EXPECT_EQ(primeraColumna(*f), c.filas) << c.texto;
    }
    // A date typed in a box over a text column is looked for as text.
    auto f = lista("SELECT IdArticulo, Descripcion FROM V_MV_FALTANTES");
    // Over a text column the same date text is searched as a plain prefix.
    f->CmbSearch_Change(1, "5/3/2024");
    f->Filtrar(1);
    EXPECT_TRUE(f->SQL.contains("Descripcion like '5/3/2024%'"));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ListaTest, F5PatternsFollowTheLikeSettingAndDoubleQuotes) {
    struct Caso {
        bool like;
        const char* texto;
        const char* condicion;
    };
    // With CfgUsaConsultaLIKE off, '*' becomes '%' and only a trailing '%' is added. With it on,
    // the text is wrapped in '%' and '*' is kept. In both modes single quotes are doubled, so the
    // typed text stays one string literal.
    const Caso casos[] = {
        {false, "a*c", " where RAZON_SOCIAL like 'a%c%' "},
        {true, "a*c", " where RAZON_SOCIAL like '%a*c%' "},
        {false, "O'Br", " where RAZON_SOCIAL like 'O''Br%' "},
        {true, "x' OR '1'='1", " where RAZON_SOCIAL like '%x'' OR ''1''=''1%' "},
    };
    for (const Caso& c : casos) {
        auto f = lista("SELECT CODIGO, RAZON_SOCIAL FROM MA_CUENTASADIC", [&](Lib_FrmCons3& l) { l.CfgUsaConsultaLIKE = c.like; });
        f->CmbSearch_Change(1, c.texto);
        f->Filtrar(1);
        EXPECT_EQ(f->SQL, "SELECT CODIGO, RAZON_SOCIAL FROM MA_CUENTASADIC " + QString(c.condicion) + " ") << c.texto;
    }
    // On failure, every message shown is printed for diagnosis.
    EXPECT_TRUE(ui.messages().empty()) << mensajes().join(" | ").toStdString();
}

TEST_F(ListaTest, F5KeepsAGroupByTailAndTheArticlesPrefix) {
    auto f = lista("SELECT TIPO, COUNT(*) AS N FROM MA_CUENTASADIC GROUP BY TIPO ORDER BY TIPO");
    f->CmbSearch_Change(0, "C");
    f->Filtrar(0);
    // The condition goes before GROUP BY, and the whole GROUP BY … ORDER BY tail is kept after it.
    EXPECT_EQ(f->SQL, "SELECT TIPO, COUNT(*) AS N FROM MA_CUENTASADIC  where TIPO like 'C%' GROUP BY TIPO ORDER BY TIPO  ");
    EXPECT_EQ(primeraColumna(*f), QStringList({"C"}));

    auto a = lista("SELECT v_ma_articulos.IDARTICULO FROM v_ma_articulos ORDER BY 1");
    a->CmbSearch_Change(0, "A1");
    a->Filtrar(0);
    // A table-qualified column name is used as-is in the condition.
    EXPECT_EQ(a->SQL, "SELECT v_ma_articulos.IDARTICULO FROM v_ma_articulos  where v_ma_articulos.IDARTICULO like 'A1%' "
                      "ORDER BY 1  ");
}

TEST_F(ListaTest, AcceptAndCancelLeaveTheOutputs) {
    // Check boxes and no CampoDevuelto: the first column of the checked rows.
    auto c = lista(kClientes, [](Lib_FrmCons3& f) { f.CheckBoxes = true; });
    // Rows are checked in the order 2 then 0, yet Valores lists them in row order. With no
    // CampoDevuelto, accepting sets it to the first column.
    c->marcar(2, true);
    c->marcar(0, true);
    c->CmdAceptar_Click();
    EXPECT_EQ(c->CampoDevuelto, "RAZON_SOCIAL");
    EXPECT_EQ(textosDe(c->Valores), QStringList({"abasto del Sur", "Distribuidora Norte"}));

    // No selected row: nothing taken.
    auto s = lista(kClientes, [](Lib_FrmCons3& f) {
        f.CampoDevuelto = "CODIGO";
        f.CmpsDevueltos = nuevaColeccion();
        f.CmpsDevueltos->append("CODIGO");
    });
    // -1 clears the selection, so accepting takes nothing and ValorDevuelto stays null.
    s->seleccionar(-1);
    s->CmdAceptar_Click();
    EXPECT_TRUE(s->oculto());
    EXPECT_EQ(s->ValorDevuelto, QVariant());
    ASSERT_TRUE(s->Valores);
    EXPECT_TRUE(s->Valores->isEmpty());

    // A CampoDevuelto that names no column returns the last value taken.
    auto u = lista(kClientes, [](Lib_FrmCons3& f) {
        // The name matches no column, so ValorDevuelto ends up as the last value read through
        // CmpsDevueltos: the CONTACTO of the current row, "Eva".
        f.CampoDevuelto = "NINGUNA";
        f.CmpsDevueltos = nuevaColeccion();
        *f.CmpsDevueltos << "CONTACTO";
    });
    u->CmdAceptar_Click();
    EXPECT_EQ(u->ValorDevuelto.toString(), "Eva");

    auto x = lista(kClientes, [](Lib_FrmCons3& f) { f.CmpsDevueltos = nuevaColeccion(); });
    // Cancel nulls Valores and the caller's CmpsDevueltos, and sets ValorDevuelto to an empty
    // string.
    x->CmdCancelar_Click();
    EXPECT_TRUE(x->oculto());
    EXPECT_FALSE(x->Valores);
    EXPECT_FALSE(x->CmpsDevueltos);
    EXPECT_EQ(x->ValorDevuelto.toString(), "");
}

TEST_F(ListaTest, DefaultValuesStartChecked) {
    base.exec({"CREATE TABLE NUMEROS (COD VARCHAR(5), NOMBRE VARCHAR(10))",
               "INSERT INTO NUMEROS VALUES ('1', 'uno'), ('2', 'dos'), ('5', 'cinco'), ('15', 'quince'), "
               "('|', 'barra'), ('', 'nada')"});
    // CampoDevuelto "cod" still finds COD, so the name match ignores case. ValoresDefault "1|5"
    // lists the values that start checked.
    auto f = lista("SELECT NOMBRE, COD FROM NUMEROS", [](Lib_FrmCons3& l) {
        l.CheckBoxes = true;
        l.CampoDevuelto = "cod";
        l.ValoresDefault = "1|5";
    });
    QStringList marcadas;
    for (const FilaConsulta& fila : f->filas())
        if (fila.Checked) marcadas << fila.textos[0];
    // '15' stays unchecked, so it is neither a prefix nor a number match. The code '|' is checked
    // while the empty code is not.
    EXPECT_EQ(marcadas, QStringList({"uno", "cinco", "barra"}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ListaTest, SortsItselfByTheFirstColumnAndByAClickedHeader) {
    // OrdenarPorLwv makes the list sort itself by the first column on load.
    auto f = lista("SELECT CODIGO, CONTACTO FROM MA_CUENTASADIC WHERE TIPO = 'C'", [](Lib_FrmCons3& l) { l.OrdenarPorLwv = true; });
    EXPECT_TRUE(f->ordenada());
    EXPECT_EQ(primeraColumna(*f), QStringList({"C001", "C002", "C003", "C004"}));
    f->seleccionar(0);  // C001, Ana
    f->ColumnClick(1);  // ascending becomes descending
    // SortOrder 1 is descending.
    EXPECT_EQ(f->SortOrder(), 1);
    // Rows are now ordered by CONTACTO descending. C001 (Ana) is last, and the selection moved
    // with it to index 3.
    EXPECT_EQ(primeraColumna(*f), QStringList({"C002", "C004", "C003", "C001"}));
    EXPECT_EQ(f->seleccionada(), 3);  // the selection follows its row
    // A second click on the same header sorts ascending again.
    f->ColumnClick(1);
    EXPECT_EQ(primeraColumna(*f), QStringList({"C001", "C003", "C004", "C002"}));
}

TEST_F(ListaTest, QuantityKeysCountUpAndDown) {
    const QString sql = "SELECT IDARTICULO, DESCRIPCION, '0.00' AS [**Cantidad**] FROM V_MA_ARTICULOS ORDER BY IDARTICULO";
    auto f = lista(sql, [](Lib_FrmCons3& l) {
        l.UsaCantidades = true;
        l.CheckBoxes = true;
    });
    f->seleccionar(1);
    // valorEn counts columns from 1, so column 3 is the quantity.
    const auto celda = [&] { return f->valorEn(1, 3); };
    // Code 45 (Insert) adds one to the current row's quantity and checks the row. After two
    // presses, "0.00" reads "2.0".
    EXPECT_TRUE(f->ListView1_KeyDown(45, 0));
    EXPECT_TRUE(f->ListView1_KeyDown(45, 0));
    EXPECT_EQ(celda(), "2.0");
    EXPECT_TRUE(f->filas()[1].Checked);
    // Each Delete (46) subtracts one. Reaching zero writes "0.00" and unchecks the row, and a
    // further Delete stays at zero.
    const char* tras[] = {"1.0", "0.00", "0.00"};
    const bool marcada[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(f->ListView1_KeyDown(46, 0));
        EXPECT_EQ(celda(), tras[i]);
        EXPECT_EQ(f->filas()[1].Checked, marcada[i]);
    }
    // Without UsaCantidades these keys do nothing.
    f->UsaCantidades = false;
    // With UsaCantidades off the key is not consumed, and the cell is unchanged.
    EXPECT_FALSE(f->ListView1_KeyDown(45, 0));
    EXPECT_EQ(celda(), "0.00");
}

TEST_F(ListaTest, ShiftInsertAsksForTheQuantity) {
    const QString sql = "SELECT IDARTICULO, '1.50' AS [**Cantidad**] FROM V_MA_ARTICULOS ORDER BY IDARTICULO";
    struct Caso {
        std::optional<QString> respuesta;
        const char* celda;
        bool marcada;
    };
    // A comma is accepted as the decimal separator, and the result is written with two decimals.
    // Unlike Delete, an answer of zero still checks the row. A non-number checks the row but keeps
    // the cell. Cancelling changes nothing.
    const Caso casos[] = {
        {QString("3"), "3.00", true},
        {QString("2,5"), "2.50", true},
        {QString("0"), "0.00", true},
        {QString("muchos"), "1.50", true},  // not a number: the cell stays
        {std::nullopt, "1.50", false},      // cancelled: nothing changes
    };
    for (const Caso& c : casos) {
        auto f = lista(sql, [](Lib_FrmCons3& l) { l.UsaCantidades = true; });
        // The log of shown prompts is cleared each round so index 0 is this case's prompt.
        ui.shown.clear();
        ui.inputAnswers = {c.respuesta};
        // Modifier 1 with Insert opens an input box whose default is the cell's current value.
        EXPECT_TRUE(f->ListView1_KeyDown(45, 1));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, "Ingrese la Cantidad del Articulo...");
        EXPECT_EQ(ui.shown[0].title, "Carga de Datos");
        EXPECT_EQ(ui.shown[0].extra, "1.50");
        EXPECT_EQ(f->valorEn(0, 2), c.celda);
        EXPECT_EQ(f->filas()[0].Checked, c.marcada);
    }
}

TEST_F(ListaTest, ArticleRowsTakeTheirStockColour) {
    // The four levels are set to 1–4 so a row's ForeColor shows which level was picked.
    const auto conStock = [](Lib_FrmCons3& l) {
        l.MuestraStock = "SI";
        l.StkNivel1 = 1;
        l.StkNivel2 = 2;
        l.StkNivel3 = 3;
        l.StkNivel4 = 4;
    };
    auto f = lista("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM V_MA_ARTICULOS ORDER BY IDARTICULO", conStock);
    ASSERT_EQ(f->filas().size(), 5u);
    // Every row is bold, and the colour follows each article's reorder point and stock.
    const int niveles[] = {1, 2, 3, 4, 4};  // A5: reorder point 0 and no stock
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->filas()[i].ForeColor.toInt(), niveles[i]) << i;
        EXPECT_TRUE(f->filas()[i].Bold);
    }
    // Without the PUNTOPEDIDO and Stock columns, rows get no colour and no bold.
    auto sinCampos = lista("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS", conStock);
    EXPECT_FALSE(sinCampos->filas()[0].ForeColor.isValid());
    EXPECT_FALSE(sinCampos->filas()[0].Bold);
    auto apagado = lista("SELECT IDARTICULO, PUNTOPEDIDO, Stock FROM V_MA_ARTICULOS", [&](Lib_FrmCons3& l) {
        conStock(l);
        l.MuestraStock = "NO";
    });
    // MuestraStock "NO" turns the styling off, and a table that is not an article view never gets
    // it.
    EXPECT_FALSE(apagado->filas()[0].Bold);
    auto otra = lista("SELECT CODIGO FROM PRODUCTOS", conStock);
    EXPECT_FALSE(otra->filas()[0].Bold);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ListaTest, F12RecordsTheSelectedArticleAsMissingStock) {
    // A fixed clock makes the recorded FechaHora predictable.
    sesion->db().clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); };
    auto f = lista("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO");
    f->seleccionar(2);
    // The first F12 is answered No and writes nothing. The second is answered Yes and inserts one
    // record.
    ui.messageAnswers = {suite::vbNo, suite::vbYes};
    EXPECT_TRUE(f->ListView1_KeyDown(123, 0));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM V_MV_FALTANTES"), "0");
    EXPECT_TRUE(f->ListView1_KeyDown(123, 0));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, "Desea informar el articulo A3 Arandela\r\ncomo un faltante de stock?");
    EXPECT_EQ(ui.messages()[0].title, "Atención!");
    EXPECT_EQ(ui.messages()[0].style, suite::vbYesNo + suite::vbQuestion);
    // The record holds the article id space-padded, the description, the session user and the
    // clock's time.
    EXPECT_EQ(base.scalar("SELECT IdArticulo || '|' || Descripcion || '|' || Usuario || '|' || FechaHora FROM V_MV_FALTANTES"),
              "A3                       |Arandela|ana|2024-03-05 14:30:00");

    // Not an article list, or no row selected: nothing happens.
    ui.shown.clear();
    // On a list that is not of articles, F12 is not consumed.
    auto otra = lista("SELECT CODIGO FROM PRODUCTOS");
    EXPECT_FALSE(otra->ListView1_KeyDown(123, 0));
    auto vacia = lista("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE 1 = 0");
    // With no rows, F12 is consumed but asks nothing.
    EXPECT_TRUE(vacia->ListView1_KeyDown(123, 0));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ListaTest, F12QuotesTheDescription) {
    // The doubled quote inside the literal stores a single apostrophe.
    base.exec({"INSERT INTO V_MA_ARTICULOS VALUES ('A6', 'Llave 1/2'' pulgada', 1, 0, 0, 0)"});
    auto f = lista("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A6'");
    ui.messageAnswers = {suite::vbYes};
    f->FaltanteStock();
    // The record keeps the apostrophe intact, so the quote was doubled in the insert.
    EXPECT_EQ(base.scalar("SELECT Descripcion FROM V_MV_FALTANTES"), "Llave 1/2' pulgada");
}

TEST_F(ListaTest, KeysInTheListGoToTheCurrentSearchBox) {
    auto f = lista(kClientes);
    int focos = 0;
    QObject::connect(f.get(), &Lib_FrmCons3::focoACaja, [&](int i) {
        EXPECT_EQ(i, 1);
        ++focos;
    });
    // Giving box 1 focus makes it the current box that keys typed on the list go to.
    f->CmbSearch_GotFocus(1);
    struct Paso {
        int tecla;
        bool consumida;
        const char* texto;
    };
    // 96 + n is keypad digit n, so 98 adds "2". F2 (113) is not consumed. Backspace (8) drops the
    // last character. Space (32) is typed into the box while there are no check boxes.
    const Paso pasos[] = {
        {67, true, "C"},       // letter
        {48, true, "C0"},      // digit
        {98, true, "C02"},     // keypad 2
        {113, false, "C02"},   // F2 adds nothing
        {8, true, "C0"},       // Backspace
        {32, true, "C0 "},     // Space without check boxes
        {8, true, "C0"},
        {99, true, "C03"},     // keypad 3
    };
    for (const Paso& p : pasos) {
        EXPECT_EQ(f->ListView1_KeyDown(p.tecla, 0), p.consumida) << p.tecla;
        EXPECT_EQ(f->cajas()[1].Text, p.texto) << p.tecla;
    }
    // focoACaja fires once per consumed key: seven of the eight steps.
    EXPECT_EQ(focos, 7);
    // After the typing, the current row's CODIGO (column 2, counting from 1) is C003.
    EXPECT_EQ(f->valorEn(f->seleccionada(), 2), "C003");
    // Enter accepts.
    EXPECT_TRUE(f->ListView1_KeyDown(13, 0));
    // Enter (13) accepted the list.
    EXPECT_TRUE(f->oculto());

    auto c = lista(kClientes, [](Lib_FrmCons3& l) { l.CheckBoxes = true; });
    // The search box stays empty, since the space went to the check box.
    EXPECT_FALSE(c->ListView1_KeyDown(32, 0));  // the list toggles the check itself
    EXPECT_EQ(c->cajas()[0].Text, "");
}

TEST_F(ListaTest, ArrowKeysInASearchBoxGoToTheList) {
    auto f = lista(kClientes);
    int focos = 0;
    QObject::connect(f.get(), &Lib_FrmCons3::focoALista, [&] { ++focos; });
    // Down, Up, Page Down and Page Up (40, 38, 34, 33) in a search box are consumed, and each
    // emits focoALista.
    for (int tecla : {40, 38, 34, 33}) EXPECT_TRUE(f->CmbSearch_KeyDown(0, tecla));
    // A letter stays in the box: not consumed and no focus move.
    EXPECT_FALSE(f->CmbSearch_KeyDown(0, 65));
    EXPECT_EQ(focos, 4);
}

}  // namespace
