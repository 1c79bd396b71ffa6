// The detail of an exchange in KvDbGrid1 and the reception check, on the demo
// database and on small tables made here.
#include "BaseTransmisiones.h"
#include "support/DemoDb.h"
#include "grid/FlexGridModelo.h"
#include "grid/KvDbGridWidget.h"
#include "support/QtPrinters.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/ControlRecepcion.h"
#include "transmissions/FrmControlCendral.h"

#include <QBrush>
#include <QTemporaryDir>

namespace {

// The title and text a reception with differences shows, in the "title: text" form that mensajes()
// produces.
const QString kAviso = QStringLiteral("Aviso al Usuario: Se detectaron diferencias en la recepción!!!");

// One demo database for the whole program: the detail only reads it.
const QString& baseDemo() { return testsupport::demoCompartida(); }

// Each shown message as "title: text", used both in expectations and in failure output.
QStringList mensajes(const suite::ScriptedInteraction& ui) {
    QStringList t;
    for (const suite::Shown& s : ui.messages()) t << s.title + QStringLiteral(": ") + s.text;
    return t;
}

// The cells painted with the difference colour, as "row,column".
QStringList verdes(const FlexGrid& g) {
    QStringList t;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            if (g.colorEn(r, c) == 65280) t << QStringLiteral("%1,%2").arg(r).arg(c);
    return t;
}

// Every cell of row r, column 0 included, as text.
QStringList fila(const FlexGrid& g, int r) {
    QStringList t;
    for (int c = 0; c < g.Cols(); ++c) t << g.TextMatrix(r, c);
    return t;
}

// Fixture over the shared demo database: it loads the controller, fills the exchange list, and
// asserts that loading showed no message.
struct DetalleDemo : ::testing::Test {
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        sesion.carpetaPrograma = carpeta.path();
        control = std::make_unique<ControlCendral>(sesion);
        ASSERT_TRUE(control->Cargar(QStringLiteral("@Server=sqlite;@DbName=") + baseDemo() + QStringLiteral(";")));
        control->CargarTransmisiones();
        ASSERT_TRUE(ui.messages().empty()) << mensajes(ui).join("\n").toStdString();
    }
    // A click on the exchange `codigo` of the list.
    void mostrar(const QString& codigo) {
        // Clicks the first listed item with that code. The click runs the detail display and, for
        // a reception, the difference check.
        const auto& items = control->items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].codigo() == codigo) {
                control->ClickItem(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no exchange " << codigo.toStdString() << " in the list";
    }
    KvDbGrid& grilla() { return control->KvDbGrid1(); }
    const FlexGrid& g() { return grilla().MsFlexGrid(); }
};

TEST_F(DetalleDemo, TransmissionsShowTheirLogRowsByNumber) {
    struct Caso {
        const char* codigo;
        const char* etiqueta;
        int filas;
    };
    // Transmissions, retransmissions and master exchanges all query the log rows of TIPO='T' by
    // NRO. The row counts are those the demo holds for each code.
    for (const Caso& c : {Caso{"1001", "Transmisión", 37}, Caso{"1004", "ReTransmisión", 44}, Caso{"1002", "Maestros", 19}}) {
        SCOPED_TRACE(c.codigo);
        mostrar(QLatin1String(c.codigo));
        ASSERT_NE(control->itemSeleccionado(), nullptr);
        EXPECT_EQ(control->itemSeleccionado()->tipo(), QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(grilla().SQL().trimmed(),
                  QStringLiteral("SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM "
                                 "MV_TRANSMISIONESLOG WHERE NRO='%1' AND TIPO='T'")
                      .arg(QLatin1String(c.codigo)));
        // Pages hold 100 rows.
        EXPECT_EQ(grilla().PageSize(), 100);
        // Header row: an empty first column, the query's columns, then ID.
        EXPECT_EQ(fila(g(), 0), QStringList({"", "Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe", "ID"}));
        // Rows() counts the header row, hence the minus 1.
        ASSERT_EQ(g().Rows() - 1, c.filas);
        // Column 1 is Transmision, so every row belongs to the code shown.
        for (int r = 1; r < g().Rows(); ++r) EXPECT_EQ(g().TextMatrix(r, 1), QLatin1String(c.codigo)) << r;
        EXPECT_TRUE(verdes(g()).isEmpty());
        EXPECT_FALSE(control->diferenciasRecepcion());
    }
    EXPECT_TRUE(ui.messages().empty()) << mensajes(ui).join("\n").toStdString();
}

TEST_F(DetalleDemo, ReceptionsAreCheckedWholeAndTheirAmountsAsNumbers) {
    struct Caso {
        const char* codigo;
        int filas;           // rows of the first page
        QStringList verdes;  // painted cells of the first page
        bool avisa;
        const char* queEs;
    };
    // Cells are "row,column" in the grid's layout, where column 6 is Registros, 7 Importe, 8
    // RegistrosEnviados and 9 ImporteEnviado. A record difference paints columns 6 and 8; an
    // amount difference paints 7 and 9.
    const Caso casos[] = {
        {"5001", 6, {}, false, "every table matches"},
        {"5002", 7, {"5,6", "5,8"}, true, "the records of one table differ"},
        {"5003", 6, {"1,7", "1,9"}, true, "only the amounts of one table differ"},
        {"5004", 7, {}, false, "10 and 10,00 are the same amount"},
        {"5005", 100, {}, true, "the only difference is on the second page"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + ": " + c.queEs);
        // Clearing the shown messages makes each case count its own warning from zero.
        ui.shown.clear();
        mostrar(QLatin1String(c.codigo));
        EXPECT_EQ(grilla().SQL().trimmed(),
                  QStringLiteral("SELECT Nro as Transmision, NroRecep as Recepcion, Tabla, TC, Fecha, Registros, Importe, "
                                 "RegistrosEnviados, ImporteEnviado FROM MV_TRANSMISIONESLOG WHERE NRORECEP ='%1' AND "
                                 "TIPO='R'")
                      .arg(QLatin1String(c.codigo)));
        EXPECT_EQ(fila(g(), 0), QStringList({"", "Transmision", "Recepcion", "Tabla", "TC", "Fecha", "Registros", "Importe",
                                             "RegistrosEnviados", "ImporteEnviado", "ID"}));
        ASSERT_EQ(g().Rows() - 1, c.filas);
        // Column 2 is Recepcion, the code queried by NRORECEP.
        for (int r = 1; r < g().Rows(); ++r) EXPECT_EQ(g().TextMatrix(r, 2), QLatin1String(c.codigo)) << r;
        EXPECT_EQ(verdes(g()), c.verdes);
        EXPECT_EQ(control->diferenciasRecepcion(), c.avisa);
        // One warning whenever the reception differs anywhere, even when the first page shows no
        // painted cell, as with 5005.
        EXPECT_EQ(mensajes(ui), c.avisa ? QStringList({kAviso}) : QStringList());
        if (c.avisa) {
            EXPECT_EQ(ui.messages().front().style, suite::vbInformation | suite::vbOKOnly);
        }
    }
    // The texts as the grid shows them: the same amount written two ways.
    mostrar(QStringLiteral("5004"));
    // Row 7 shows the amount "10" in Importe and "10,00" in ImporteEnviado. They differ as text,
    // yet 5004 paints nothing.
    EXPECT_EQ(g().TextMatrix(7, 7), "10");
    EXPECT_EQ(g().TextMatrix(7, 9), "10,00");
}

TEST_F(DetalleDemo, EveryPageOfAReceptionShowsItsOwnDifferences) {
    ui.shown.clear();
    mostrar(QStringLiteral("5005"));
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));
    // Reception 5005 spans two pages of 100 rows.
    ASSERT_EQ(grilla().UltimaPagina(), 2);
    EXPECT_TRUE(verdes(g()).isEmpty());

    // Row 120 of the reception: row 20 of the second page.
    grilla().nextPage();
    ASSERT_EQ(grilla().PaginaActual(), 2);
    // Column 0 numbers the rows of the whole reception: row 120 is row 20 of page 2.
    EXPECT_EQ(g().TextMatrix(20, 0), "120");
    EXPECT_EQ(g().TextMatrix(20, 3), "V_MV_STOCK");
    EXPECT_EQ(verdes(g()), QStringList({"20,6", "20,8"}));
    // The current row moves to the painted row of the page.
    EXPECT_EQ(g().Row(), 20);
    grilla().firstPage();
    // Each page is painted from its own rows when it is shown: the first page comes back clean,
    // and the last page is painted again.
    EXPECT_TRUE(verdes(g()).isEmpty());
    grilla().lastPage();
    EXPECT_EQ(verdes(g()), QStringList({"20,6", "20,8"}));
    // Paging is no new display: the warning was given once.
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));

    // A transmission's pages are never painted.
    mostrar(QStringLiteral("1003"));
    // Even on a transmission's last page nothing is painted, and no further warning is shown.
    grilla().lastPage();
    EXPECT_TRUE(verdes(g()).isEmpty());
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));
}

TEST_F(DetalleDemo, OneQueryFindsTheDifferingRowsOfAWholeReception) {
    struct Caso {
        const char* codigo;
        QStringList filas;  // "table TC: what differs"
    };
    const Caso casos[] = {
        {"5001", {}},
        {"5002", {"V_MV_CPTE_OBSERV FC: registros"}},
        {"5003", {"MV_ASIENTOS FC: importe"}},
        {"5004", {}},
        {"5005", {"V_MV_STOCK FC: registros"}},
        {"1' OR '1'='1", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The query covers the whole reception, not one page. Each row found gives table, TC, and
        // whether records, amount or both differ.
        const auto filas = recepcion::buscarDiferencias(sesion.db(), QString::fromUtf8(c.codigo));
        ASSERT_TRUE(filas.has_value());
        QStringList vistas;
        for (const recepcion::FilaDiferente& f : *filas)
            vistas << QStringLiteral("%1 %2: %3")
                          .arg(f.tabla, f.tc,
                               QStringList{f.registros ? "registros" : "", f.importe ? "importe" : ""}.join(' ').trimmed());
        EXPECT_EQ(vistas, c.filas);
    }
    EXPECT_TRUE(ui.messages().empty()) << mensajes(ui).join("\n").toStdString();
}

TEST(NumerosDeRecepcion, CountsAndAmountsCompareAsNumbers) {
    struct Caso {
        const char* recibido;
        const char* informado;
        bool iguales;
    };
    // Each pair is checked in both orders. The decimal mark is read per text, so "1234.5" matches
    // both "1.234,50" and "1,234.50". Empty matches only empty and never "0". Non-numbers compare
    // as text regardless of case, so "abc" equals "ABC".
    const Caso casos[] = {
        {"10", "10,00", true},         {"10", "10.00", true},        {"18250.4", "18250,40", true},
        {"1234.5", "1.234,50", true},  {"1234.5", "1,234.50", true}, {"1234567", "1.234.567", true},
        {" 7 ", "7", true},            {"-3,5", "-3.50", true},      {"", "", true},
        {"18250.4", "18520.4", false}, {"11", "12", false},          {"0", "", false},
        {"", "0", false},              {"10", "10,01", false},       {"0.1", "0,10", true},
        {"abc", "ABC", true},          {"abc", "abd", false},        {"10", "diez", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(recepcion::coinciden(QString::fromUtf8(c.recibido), QString::fromUtf8(c.informado)), c.iguales)
            << c.recibido << " / " << c.informado;
        EXPECT_EQ(recepcion::coinciden(QString::fromUtf8(c.informado), QString::fromUtf8(c.recibido)), c.iguales)
            << c.informado << " / " << c.recibido;
    }
    // numero reads dots as thousands and a comma as the decimal mark. Empty text, trailing letters
    // and "inf" give no value.
    EXPECT_EQ(recepcion::numero("1.234,50"), 1234.5);
    EXPECT_EQ(recepcion::numero("-0,25"), -0.25);
    EXPECT_FALSE(recepcion::numero("").has_value());
    EXPECT_FALSE(recepcion::numero("12a").has_value());
    EXPECT_FALSE(recepcion::numero("inf").has_value());
}

TEST_F(DetalleDemo, TheWindowShowsThePaintedCells) {
    FrmControlCendral ventana(sesion);
    // No grid exists until Cargar connects.
    EXPECT_EQ(ventana.grilla(), nullptr);
    ASSERT_TRUE(ventana.Cargar(QStringLiteral("@Server=sqlite;@DbName=") + baseDemo() + QStringLiteral(";")));
    ASSERT_NE(ventana.grilla(), nullptr);
    // The grid is placed inside the window's grid slot.
    EXPECT_EQ(ventana.grilla()->parentWidget(), ventana.lugarGrilla());
    ventana.logica().CargarTransmisiones();
    ui.shown.clear();
    const auto& items = ventana.logica().items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].codigo() == QLatin1String("5002")) ventana.logica().ClickItem(static_cast<int>(i));
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));
    FlexGridModelo* modelo = ventana.grilla()->modelo();
    // The model has 7 rows for 5002's 7 data rows, so the FlexGrid header is not a model row.
    // FlexGrid cell 5,6 is therefore model index 4,5, and cell 5,8 is index 4,7.
    ASSERT_EQ(modelo->rowCount(), 7);
    EXPECT_EQ(modelo->index(4, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_EQ(modelo->index(4, 7).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    // An unpainted cell has no background value at all.
    EXPECT_FALSE(modelo->index(4, 6).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(ventana.grilla()->isEnabled());
}

// A reception of four tables written here: counts differ in row 1, amounts in
// row 2, nothing in row 3, both in row 4.
struct DetallePropio : prueba::BaseTransmisiones {
    std::unique_ptr<ControlCendral> control;
    void SetUp() override {
        // Base setup first: it creates MV_TRANSMISIONES, where 104 is listed as a reception.
        BaseTransmisiones::SetUp();
        // Reception 104 has log IDs 1 to 4. ID 5 belongs to 105 and must not show. ID 6 is a
        // transmission row whose table name holds a quote.
        base.exec({
            "CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, TIPO VARCHAR(1), "
            "Tabla VARCHAR(50), TC VARCHAR(4), Fecha DATE, Registros INTEGER, Importe DECIMAL(18,2), "
            "RegistrosEnviados INTEGER, ImporteEnviado DECIMAL(18,2))",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (1, 7, 104, 'R', 'MV_ASIENTOS', 'FC', '2024-03-01', 5, 10.5, 6, 10.5)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (2, 7, 104, 'R', 'V_MV_CPTE', 'FC', '2024-03-01', 3, 7.25, 3, 7.5)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (3, 7, 104, 'R', 'V_MV_STOCK', 'FC', '2024-03-01', 2, 1, 2, 1)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (4, 8, 104, 'R', 'MV_ASIENTOS', 'RC', '2024-03-01', 4, 2, 5, 3)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (5, 7, 105, 'R', 'MV_ASIENTOS', 'RC', '2024-03-01', 4, 2, 5, 3)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (6, 1, 0, 'T', 'D''ARCY', 'FC', '2024-03-01', 1, 1, NULL, NULL)",
        });
        control = std::make_unique<ControlCendral>(sesion);
        ASSERT_TRUE(control->Cargar(parametros()));
        control->CargarTransmisiones();
    }
};

TEST_F(DetallePropio, SeveralDifferencesOneMessageEachOnItsOwnRow) {
    const auto& items = control->items();
    int recepcion = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].codigo() == QLatin1String("104")) recepcion = static_cast<int>(i);
    ASSERT_GE(recepcion, 0);
    ASSERT_EQ(items[static_cast<size_t>(recepcion)].tipo(), QStringLiteral("Recepción"));
    ui.shown.clear();
    control->ClickItem(recepcion);
    const FlexGrid& g = control->KvDbGrid1().MsFlexGrid();
    // The header plus the four rows of 104; the row of 105 is left out.
    ASSERT_EQ(g.Rows(), 5);
    // Row 1 differs in records (columns 6 and 8), row 2 in amounts (7 and 9), and row 4 in both,
    // so all four are painted.
    EXPECT_EQ(verdes(g), QStringList({"1,6", "1,8", "2,7", "2,9", "4,6", "4,7", "4,8", "4,9"}));
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));
    // The last difference is the current cell.
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 9);

    // Another exchange: a fresh page without colours, and no message.
    ui.shown.clear();
    // Any other item. The same FlexGrid object is reused, so g now shows the new exchange.
    control->ClickItem(0 == recepcion ? 1 : 0);
    EXPECT_TRUE(verdes(g).isEmpty());
    EXPECT_TRUE(ui.messages().empty()) << mensajes(ui).join("\n").toStdString();
}

TEST_F(DetallePropio, EmptyValuesAndAmountsWrittenAsTextCompareAsTheyRead) {
    base.exec({
        // Same amounts written as text; NULL against NULL; NULL against 0 differs.
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (11, 7, 107, 'R', 'A', 'FC', '2024-03-01', 3, 10, 3, '10,00')",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (12, 7, 107, 'R', 'B', 'FC', '2024-03-01', NULL, NULL, NULL, NULL)",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (13, 7, 107, 'R', 'C', 'FC', '2024-03-01', 0, 7.5, NULL, '7,50')",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (14, 7, 107, 'R', 'D', 'FC', '2024-03-01', 2, '1.234,50', 2, 1234.5)",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (15, 7, 107, 'R', 'E', 'FC', '2024-03-01', 1, NULL, 1, 0)",
    });
    // An item built by hand: the type label and code in SubItems[1] and [2] are enough to show
    // reception 107, which is not in the loaded list.
    ItemLista item;
    item.SubItems[1] = QStringLiteral("Recepción");
    item.SubItems[2] = QStringLiteral("107");
    ui.shown.clear();
    control->MostrarDetalle(&item);
    const FlexGrid& g = control->KvDbGrid1().MsFlexGrid();
    // Rows 1 to 5 are IDs 11 to 15 in that order.
    ASSERT_EQ(g.Rows(), 6);
    // Row 3 (C) differs because 0 records stand against NULL, and row 5 (E) because a NULL amount
    // stands against 0. "10" against "10,00", NULL against NULL, "7,50" against 7.5 and "1.234,50"
    // against 1234.5 all match.
    EXPECT_EQ(verdes(g), QStringList({"3,6", "3,8", "5,7", "5,9"}));
    EXPECT_EQ(mensajes(ui), QStringList({kAviso}));
    const auto filas = recepcion::buscarDiferencias(sesion.db(), QStringLiteral("107"));
    ASSERT_TRUE(filas.has_value());
    // The same two rows, C then E, come back from the whole-reception query, each with only its
    // own kind of difference.
    ASSERT_EQ(filas->size(), 2u);
    EXPECT_EQ((*filas)[0].tabla, "C");
    EXPECT_TRUE((*filas)[0].registros);
    EXPECT_FALSE((*filas)[0].importe);
    EXPECT_EQ((*filas)[1].tabla, "E");
    EXPECT_FALSE((*filas)[1].registros);
    EXPECT_TRUE((*filas)[1].importe);
}

TEST_F(DetallePropio, NoSelectionAndQuotedCodes) {
    ui.shown.clear();
    // With no item, the code is empty and the transmission query is used. It finds no row, yet the
    // grid keeps one empty row below the header.
    control->MostrarDetalle(nullptr);
    const FlexGrid& g = control->KvDbGrid1().MsFlexGrid();
    EXPECT_TRUE(control->KvDbGrid1().SQL().trimmed().endsWith("WHERE NRO='' AND TIPO='T'"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 2), "");

    // A code with a quote stays one literal.
    ItemLista item;
    item.SubItems[1] = QStringLiteral("Transmisión");
    item.SubItems[2] = QStringLiteral("1' OR '1'='1");
    control->MostrarDetalle(&item);
    EXPECT_TRUE(control->KvDbGrid1().SQL().trimmed().endsWith("WHERE NRO='1'' OR ''1''=''1' AND TIPO='T'"));
    EXPECT_EQ(g.TextMatrix(1, 2), "");  // no row of any transmission
    // Code 1 finds log ID 6. Column 2 is Tabla in the transmission layout, and the quote in its
    // name comes back intact.
    item.SubItems[2] = QStringLiteral("1");
    control->MostrarDetalle(&item);
    EXPECT_EQ(g.TextMatrix(1, 2), "D'ARCY");
    EXPECT_TRUE(ui.messages().empty()) << mensajes(ui).join("\n").toStdString();
}

}  // namespace
