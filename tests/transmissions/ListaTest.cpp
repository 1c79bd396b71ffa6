// The list of exchanges: query, labels and columns per kind, sorting.
#include "BaseTransmisiones.h"
#include "transmissions/ControlCendral.h"

namespace {

using prueba::BaseTransmisiones;

// The statement expected whenever no day applies; tests compare the control's query text in full,
// so any change in spacing or clause order in the built query fails them.
const QString kTodas =
    QStringLiteral("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) ORDER BY FECHA,HORA");

// Returns the codes in load order, or with visibles true in display order: ordenVisible() holds
// indices into items(), so the walk maps each shown position back to its loaded item.
QStringList codigos(const ControlCendral& c, bool visibles = false) {
    QStringList out;
    if (visibles) {
        for (int i : c.ordenVisible()) out << c.items()[static_cast<size_t>(i)].codigo();
    } else {
        for (const ItemLista& it : c.items()) out << it.codigo();
    }
    return out;
}

// Each test starts from a control already loaded with the base fixture's session and parameters;
// rows are read only when a test calls CargarTransmisiones. If Cargar returns false, the ASSERT
// ends SetUp and the test body does not run.
struct Lista : BaseTransmisiones {
    std::unique_ptr<ControlCendral> control;
    void SetUp() override {
        BaseTransmisiones::SetUp();
        control = std::make_unique<ControlCendral>(sesion);
        ASSERT_TRUE(control->Cargar(parametros()));
    }
};

TEST_F(Lista, AnEmptyDateListsEveryExchangeNotAnnulledByDateAndTime) {
    control->CargarTransmisiones();
    EXPECT_EQ(control->consultaLista(), kTodas);
    EXPECT_FALSE(control->cargaFallida());
    // Load order follows ORDER BY FECHA,HORA, not the code: 9 comes last because 07/03/2024 is its
    // day, and 104 comes first on 04/03/2024.
    EXPECT_EQ(codigos(*control), QStringList({"104", "101", "102", "103", "106", "9"}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Lista, ShowsEachKindWithItsLabelCountAndResponsible) {
    control->CargarTransmisiones();
    struct Fila {
        const char* tipo;
        const char* codigo;
        const char* fecha;
        const char* hora;
        const char* registros;
        const char* responsable;
        const char* log;
    };
    // Row i of this table must match item i; dates are shown day first and times with seconds.
    const Fila esperadas[] = {
        {"Recepción", "104", "04/03/2024", "08:00:00", "", "Luis", ""},  // NULL count: empty cell
        {"Transmisión", "101", "05/03/2024", "10:00:00", "50", "Juan Pérez", "ok"},
        {"ReTransmisión", "102", "05/03/2024", "11:30:00", "20", "", ""},  // NULL responsible and log
        {"Maestros", "103", "06/03/2024", "09:15:00", "7", "Ana Gómez", "m"},
        {"Maestros", "106", "06/03/2024", "17:45:00", "1200", "Eva", ""},  // the letter in any case
        {"Transmisión", "9", "07/03/2024", "08:00:00", "3", "Juan Pérez", ""},
    };
    // Checked fatally first, so the loop below never indexes past the end of items().
    ASSERT_EQ(control->items().size(), std::size(esperadas));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const ItemLista& it = control->items()[i];
        const Fila& f = esperadas[i];
        // Column 0 carries no text for any row.
        EXPECT_EQ(it.SubItems[0], QString()) << i;
        EXPECT_EQ(it.SubItems[1], QString::fromUtf8(f.tipo)) << i;
        EXPECT_EQ(it.SubItems[2], QString::fromUtf8(f.codigo)) << i;
        EXPECT_EQ(it.SubItems[3], QString::fromUtf8(f.fecha)) << i;
        EXPECT_EQ(it.SubItems[4], QString::fromUtf8(f.hora)) << i;
        EXPECT_EQ(it.SubItems[5], QString::fromUtf8(f.registros)) << i;
        EXPECT_EQ(it.SubItems[6], QString::fromUtf8(f.responsable)) << i;
        EXPECT_EQ(it.SubItems[7], QString::fromUtf8(f.log)) << i;
    }
    // The columns, as the list is built.
    const auto& col = control->columnas();
    // Exactly eight columns, checked index by index; widths are in twips, and the first and the
    // Log columns get width 0.
    ASSERT_EQ(col.size(), 8u);
    const std::pair<const char*, int> columnas[] = {{"", 0},       {"TIPO", 1050},      {"CÓDIGO", 900},
                                                    {"FECHA", 1100}, {"HORA", 950},      {"REGISTROS", 1200},
                                                    {"RESPONSABLE", 1800}, {"Log", 0}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(col[i].titulo, QString::fromUtf8(columnas[i].first));
        EXPECT_EQ(col[i].anchoTwips, columnas[i].second);
    }
}

// Both typed separators give the same day, and the upper bound is the next day, exclusive, so
// every time on that day is included. Text that is empty, not a date, or an impossible day such as
// 31/02/2024 drops the filter entirely and raises no message.
TEST_F(Lista, ADateNarrowsTheListAndTravelsAsTyped) {
    struct Caso {
        const char* fecha;
        const char* dia;  // the day the list asks for, as the engine reads it; null: no filter
        QStringList codigos;
    };
    // Day first, whatever the form typed; the whole day, written as SQLite keeps dates.
    const Caso casos[] = {
        {"05/03/2024", "(FECHA >= '2024-03-05' AND FECHA < '2024-03-06')", {"101", "102"}},
        {"06/03/2024", "(FECHA >= '2024-03-06' AND FECHA < '2024-03-07')", {"103", "106"}},
        {"05-03-2024", "(FECHA >= '2024-03-05' AND FECHA < '2024-03-06')", {"101", "102"}},
        {"01/01/2020", "(FECHA >= '2020-01-01' AND FECHA < '2020-01-02')", {}},
        {"", nullptr, {"104", "101", "102", "103", "106", "9"}},
        {"hola", nullptr, {"104", "101", "102", "103", "106", "9"}},
        {"31/02/2024", nullptr, {"104", "101", "102", "103", "106", "9"}},  // no such day
    };
    // One control serves every case, so each setFecha must replace the previous filter: after
    // 01/01/2020 lists nothing, the empty text lists all six again.
    for (const Caso& c : casos) {
        control->setFecha(QString::fromUtf8(c.fecha));
        control->CargarTransmisiones();
        // The day clause is joined with AND after the annulment condition and before ORDER BY.
        const QString esperada =
            c.dia ? QStringLiteral("SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND ") +
                        QString::fromUtf8(c.dia) + QStringLiteral(" ORDER BY FECHA,HORA")
                  : kTodas;
        EXPECT_EQ(control->consultaLista(), esperada) << c.fecha;
        EXPECT_EQ(codigos(*control), c.codigos) << c.fecha;
    }
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Lista, HeaderClicksPickTheColumnAndFlipTheDirection) {
    control->CargarTransmisiones();
    // Before any click the list is sorted by column 0 ascending, which leaves display order equal
    // to load order.
    EXPECT_EQ(control->columnaOrden(), 0);
    EXPECT_FALSE(control->ordenDescendente());
    EXPECT_EQ(codigos(*control, true), codigos(*control));

    struct Paso {
        int clic;           // header index clicked
        int columna;        // sort column afterwards
        bool descendente;
        QStringList orden;  // codes as shown
    };
    // Each click flips the direction whatever column it hits; choosing a new column does not reset
    // it. Traced: from ascending, the click on 5 gives descending 1200, 50, 20, 7, 3, then the
    // empty count. In these lists equal values keep load order, as TIPO descending puts 101 before
    // 9, and FECHA descending puts 103 before 106 despite 106's later time, so the date column
    // compares days only.
    const Paso pasos[] = {
        // REGISTROS: the first click flips ascending to descending; counts
        // compare as numbers, the empty count first.
        {5, 5, true, {"106", "101", "102", "103", "9", "104"}},
        {5, 5, false, {"104", "9", "103", "102", "101", "106"}},
        // The hidden Log column and the first column only flip the direction.
        {7, 5, true, {"106", "101", "102", "103", "9", "104"}},
        {0, 5, false, {"104", "9", "103", "102", "101", "106"}},
        {1, 1, true, {"101", "9", "102", "104", "103", "106"}},  // TIPO
        {2, 2, false, {"9", "101", "102", "103", "104", "106"}},  // CÓDIGO, as numbers
        {3, 3, true, {"9", "103", "106", "101", "102", "104"}},  // FECHA, by day
        {3, 3, false, {"104", "101", "102", "103", "106", "9"}},
        {6, 6, true, {"104", "101", "9", "106", "103", "102"}},  // RESPONSABLE
    };
    for (const Paso& p : pasos) {
        control->ClickColumna(p.clic);
        EXPECT_EQ(control->columnaOrden(), p.columna) << p.clic;
        EXPECT_EQ(control->ordenDescendente(), p.descendente) << p.clic;
        EXPECT_EQ(codigos(*control, true), p.orden) << p.clic;
    }
    // A reload keeps the order in force, and the first row shown is selected.
    control->CargarTransmisiones();
    EXPECT_EQ(control->columnaOrden(), 6);
    EXPECT_TRUE(control->ordenDescendente());
    EXPECT_EQ(codigos(*control, true), QStringList({"104", "101", "9", "106", "103", "102"}));
    // Fatal, so the next line never dereferences a null selection.
    ASSERT_NE(control->itemSeleccionado(), nullptr);
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("104"));
}

TEST_F(Lista, CodesAndCountsSortAsNumbersAndDatesByDay) {
    // Four rows whose text order differs from their numeric and calendar order: as text 10003 <
    // 1001 < 10010 < 998, and shown as 15/12/2024 the earlier day would sort after 10/01/2025.
    base.exec({"DELETE FROM MV_TRANSMISIONES",
               "INSERT INTO MV_TRANSMISIONES VALUES ('T', 10003, '2024-12-15', '10:00:00', 434, 0, 'b', '', '', 0)",
               "INSERT INTO MV_TRANSMISIONES VALUES ('T', 1001, '2025-01-02', '10:00:00', 48, 0, 'B', '', '', 0)",
               "INSERT INTO MV_TRANSMISIONES VALUES ('T', 10010, '2024-03-20', '10:00:00', 43, 0, 'a', '', '', 0)",
               "INSERT INTO MV_TRANSMISIONES VALUES ('T', 998, '2025-01-10', '10:00:00', 5000, 0, 'C', '', '', 0)"});
    control->CargarTransmisiones();
    // Loaded by date: 20/03/2024, 15/12/2024, 02/01/2025, 10/01/2025.
    ASSERT_EQ(codigos(*control), QStringList({"10010", "10003", "1001", "998"}));
    struct Caso {
        int clic;
        bool descendente;
        QStringList orden;
    } casos[] = {
        // Every click flips the direction.
        {2, true, {"10010", "10003", "1001", "998"}},   // CÓDIGO: 10010 > 10003 > 1001 > 998
        {2, false, {"998", "1001", "10003", "10010"}},
        {5, true, {"998", "10003", "1001", "10010"}},   // REGISTROS: 5000 > 434 > 48 > 43
        {5, false, {"10010", "1001", "10003", "998"}},  // 43 < 48 < 434 < 5000
        {3, true, {"998", "1001", "10003", "10010"}},   // FECHA: 10/01/2025 after 02/01/2025, after 2024
        {3, false, {"10010", "10003", "1001", "998"}},
        {6, true, {"998", "10003", "1001", "10010"}},   // RESPONSABLE stays text, any case
    };
    // The first click lands on a list still ascending, so it turns descending. RESPONSABLE
    // compares without case: b and B tie and keep load order, 10003 before 1001.
    for (const Caso& c : casos) {
        control->ClickColumna(c.clic);
        EXPECT_EQ(control->ordenDescendente(), c.descendente) << c.clic;
        EXPECT_EQ(codigos(*control, true), c.orden) << c.clic;
    }
}

// An empty table is a normal outcome: unlike a failing query it raises no message.
TEST_F(Lista, AnEmptyTableGivesAnEmptyListAndNoDeletion) {
    base.exec({"DELETE FROM MV_TRANSMISIONES"});
    control->CargarTransmisiones();
    EXPECT_TRUE(control->items().empty());
    EXPECT_EQ(control->itemSeleccionado(), nullptr);
    EXPECT_FALSE(control->herramientas().Habilitado(7));
    EXPECT_TRUE(ui.messages().empty());
}

// The first load must succeed, so the test shows that a failure also clears rows already listed,
// not just an empty start.
TEST_F(Lista, AFailingQueryLeavesTheListEmpty) {
    control->CargarTransmisiones();
    ASSERT_FALSE(control->items().empty());
    base.exec({"DROP TABLE MV_TRANSMISIONES"});
    // Two answers are queued for the messages shown during the failing load.
    ui.messageAnswers = {suite::vbAbort, suite::vbAbort};
    control->CargarTransmisiones();
    EXPECT_TRUE(control->items().empty());
    EXPECT_TRUE(control->cargaFallida());
    EXPECT_FALSE(control->herramientas().Habilitado(7));
    EXPECT_FALSE(ui.messages().empty());  // the database layer told the operator
}

}  // namespace
