// Search in both scopes, cell marking, and ordering by one or several columns.
#include "GrillaPrueba.h"

#include <QDate>
#include <QSet>

using namespace grillaprueba;

namespace {
const long kEncontrada = FlexGrid::rgb(192, 232, 232);
const long kAscendente = FlexGrid::rgb(217, 246, 210);
const long kDescendente = FlexGrid::rgb(238, 214, 238);

int posicion(const KvDbGrid& grid, const QString& campo) {
    return static_cast<int>(grid.CboFiltroCampo().items.indexOf(campo));
}
}  // namespace

TEST_F(GrillaPrueba, SearchAllFieldsNarrowsTheStatement) {
    cargar(detalle());
    grid->setFind(2);
    grid->chooseSearchField(0);
    grid->setSearchText(" 12 ");
    grid->search();

    // Every column but the date (12 is no date) and the key.
    const QString esperado = QStringLiteral(
        " ( CONVERT(NVARCHAR(4000),[Nro]) LIKE '%12%' or  CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%12%' or  CONVERT(NVARCHAR(4000),[TC]) LIKE "
        "'%12%' or  CONVERT(NVARCHAR(4000),[Registros]) LIKE '%12%' or  CONVERT(NVARCHAR(4000),[Importe]) LIKE '%12%') ");
    EXPECT_EQ(grid->FiltroBusqueda(), esperado);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    const QString cuenta = archivo.scalar(
        "SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE NRO=5 AND TIPO='T' AND (CAST(Nro AS TEXT) LIKE '%12%' OR Tabla LIKE "
        "'%12%' OR TC LIKE '%12%' OR CAST(Registros AS TEXT) LIKE '%12%' OR CAST(Importe AS TEXT) LIKE '%12%')");
    EXPECT_EQ(QString::number(grid->TotalRegistros()), cuenta);
    EXPECT_GT(grid->TotalRegistros(), 10);
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_008");  // Importe 12
    EXPECT_EQ(grid->txtBuscar(), "");
    EXPECT_EQ(grid->lblPaginas(), QStringLiteral("        Página        1 de 1"));
}

TEST_F(GrillaPrueba, SearchOneFieldAndNarrowFurther) {
    cargar(detalle());
    grid->setFind(2);
    grid->chooseSearchField(posicion(*grid, "Tabla"));
    grid->setSearchText("TABLA_1");
    grid->search();
    const QString primera = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%TABLA!_1%' ESCAPE '!'");
    EXPECT_EQ(grid->FiltroBusqueda(), primera);
    EXPECT_EQ(grid->TotalRegistros(), 100);  // TABLA_1xx

    grid->chooseSearchField(posicion(*grid, "Transmision"));
    grid->setSearchText("5");
    grid->search();
    EXPECT_EQ(grid->FiltroBusqueda(), primera + " and " + " CONVERT(NVARCHAR(4000),[Nro]) LIKE '%5%'");
    EXPECT_EQ(grid->TotalRegistros(), 100);
    EXPECT_EQ(grid->UltimaPagina(), 1);
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_100");

    // ACTUALIZAR shows every record again.
    grid->toolbarButton("actualizar");
    EXPECT_EQ(grid->FiltroBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 250);
    EXPECT_EQ(grid->UltimaPagina(), 3);
}

TEST_F(GrillaPrueba, SearchTextWithQuotesIsDoubledInTheStatement) {
    cargar(detalle());
    grid->setFind(2);
    grid->chooseSearchField(posicion(*grid, "Tabla"));
    grid->setSearchText("D'ARCY");
    grid->search();
    EXPECT_EQ(grid->FiltroBusqueda(), " CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%D''ARCY%'");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(grid->TotalRegistros(), 1);
    EXPECT_EQ(g().TextMatrix(1, 2), "D'ARCY");

    // A quote cannot end the literal early either: nothing is found, and the grid says so.
    grid->toolbarButton("ACTUALIZAR");
    grid->setSearchText("x') OR 1=1 --");
    grid->search();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(grid->avisoBusqueda(), "La búsqueda no encontró registros");
    EXPECT_EQ(grid->FiltroBusqueda(), "");
}

TEST_F(GrillaPrueba, SearchOnADateField) {
    cargar(detalle());
    grid->setFind(2);
    grid->chooseSearchField(posicion(*grid, "Fecha"));
    grid->setSearchText("no es fecha");
    grid->search();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "Debe Ingresar un Formato de Fecha Válido.");
    EXPECT_EQ(ui.messages()[0].title, "Aviso al Usuario");
    EXPECT_EQ(ui.messages()[0].style, suite::vbInformation);
    EXPECT_EQ(grid->txtBuscar(), "no es fecha");
    EXPECT_EQ(grid->FiltroBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 250);

    grid->setSearchText("15/01/2024");
    grid->search();
    // The day read first and written as SQLite keeps dates, the whole day.
    EXPECT_EQ(grid->FiltroBusqueda(), " ([Fecha] >= '2024-01-15' AND [Fecha] < '2024-01-16')");
    EXPECT_EQ(grid->TotalRegistros(), 9);  // i % 28 == 14
    EXPECT_EQ(g().TextMatrix(1, 4), "15/01/2024");
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_014");
}

// A date with a time of day belongs to its day; the search reads the typed
// date, in any of the forms the operator types, before writing it.
TEST_F(GrillaPrueba, DateSearchMatchesTheWholeDay) {
    archivo.exec({"CREATE TABLE MOVIMIENTOS (ID INTEGER PRIMARY KEY, Detalle VARCHAR(20), Momento DATETIME)",
                  "INSERT INTO MOVIMIENTOS VALUES (1, 'medianoche', '2024-02-29 00:00:00'), (2, 'tarde', '2024-02-29 18:45:10'), "
                  "(3, 'ultimo', '2024-02-29 23:59:59'), (4, 'siguiente', '2024-03-01 00:00:00'), "
                  "(5, 'anterior', '2024-02-28 23:59:59'), (6, 'fin de año', '2024-12-31 12:00:00'), "
                  "(7, 'año nuevo', '2025-01-01 00:00:00')"});
    struct Caso {
        const char* texto;
        const char* campo;
        QStringList detalles;
    };
    const Caso casos[] = {
        {"29/02/2024", "Momento", {"medianoche", "tarde", "ultimo"}},
        {"29-2-24", "Momento", {"medianoche", "tarde", "ultimo"}},
        {"31/12/2024", "Momento", {"fin de año"}},
        {"2024-12-31", "Momento", {"fin de año"}},
        // "Todos": the date column by its day, the text columns by their text.
        {"1/3/2024", "Todos", {"siguiente"}},
    };
    for (const Caso& c : casos) {
        cargar("SELECT Detalle, Momento FROM MOVIMIENTOS");
        grid->setFind(2);
        grid->chooseSearchField(posicion(*grid, QString::fromUtf8(c.campo)));
        grid->setSearchText(QString::fromUtf8(c.texto));
        grid->search();
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
        EXPECT_EQ(grid->avisoBusqueda(), "") << c.texto;
        EXPECT_EQ(columna(1), c.detalles) << c.texto << " " << grid->FiltroBusqueda().toStdString();
    }
}

TEST_F(GrillaPrueba, SearchOnTheCurrentPageMarksCells) {
    cargar(detalle());
    grid->setFind(1);
    grid->chooseSearchField(posicion(*grid, "Tabla"));
    grid->setSearchText("tabla_00");
    grid->search();
    for (int r = 1; r < g().Rows(); ++r) {
        const bool marcada = r <= 9 && r != 7;
        EXPECT_EQ(g().colorEn(r, 2), marcada ? kEncontrada : FlexGrid::SinColor) << r;
        EXPECT_EQ(g().colorEn(r, 1), FlexGrid::SinColor) << r;
    }
    EXPECT_EQ(grid->FiltroBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 250);
    EXPECT_EQ(grid->UltimaPagina(), 3);
    EXPECT_EQ(grid->txtBuscar(), "");

    // "Todos" looks at every column; the text asked for when the box is empty.
    grid->chooseSearchField(0);
    ui.inputAnswers = {QStringLiteral("'AR")};
    grid->search();
    EXPECT_EQ(ui.shown.back().kind, suite::Shown::Input);
    EXPECT_EQ(ui.shown.back().text,
              "Campo seleccionado: Todos\r\nIngrese el texto que desea buscar para el campo seleccionado: ");
    EXPECT_EQ(g().colorEn(7, 2), kEncontrada);

    // An empty text marks every cell that holds something.
    grid->chooseSearchField(posicion(*grid, "TC"));
    grid->search();  // the input box is cancelled
    EXPECT_EQ(g().colorEn(9, 3), kEncontrada);
    EXPECT_EQ(g().colorEn(10, 3), FlexGrid::SinColor);  // NULL
}

TEST_F(GrillaPrueba, OrderingByOneColumn) {
    cargar(detalle());
    g().SetCol(2);  // Tabla
    grid->ImgOrdenDesc_Click();
    EXPECT_EQ(grid->OrderBy(), " Order by [Tabla] Desc ");
    EXPECT_EQ(grid->textoEstado(), " Orden:  Order by [Tabla] Desc ");
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_250");
    EXPECT_EQ(g().colorEn(0, 2), kDescendente);
    EXPECT_EQ(grid->ColumnaOrden(), 2);

    // Another page keeps the ordering.
    grid->nextPage();
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_150");
    EXPECT_EQ(g().TextMatrix(1, 0), "101");
    EXPECT_EQ(g().colorEn(0, 2), kDescendente);

    // An aliased column orders by its expression.
    g().SetCol(1);
    grid->ImgOrdenAsc_Click();
    EXPECT_EQ(grid->OrderBy(), " Order by [Nro] Asc ");
    EXPECT_EQ(g().colorEn(0, 1), kAscendente);
    EXPECT_EQ(g().colorEn(0, 2), FlexGrid::SinColor);

    // Natural order: the statement's own (none here), no colour.
    grid->imgOrdenN();
    EXPECT_EQ(grid->OrderBy(), "");
    EXPECT_EQ(g().colorEn(0, 1), FlexGrid::SinColor);
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_101");
}

TEST_F(GrillaPrueba, OrderingBySeveralColumns) {
    cargar(detalle());
    grid->menuEntry("Orden", 2);
    ASSERT_EQ(grid->Order(), 2);
    g().SetCol(5);  // Registros
    grid->ImgOrdenAsc_Click();
    EXPECT_EQ(grid->OrderBy(), " Order by [Registros] Asc ");
    g().SetCol(3);  // TC
    grid->ImgOrdenDesc_Click();
    EXPECT_EQ(grid->OrderBy(), " Order by [Registros] Asc , [TC] Desc ");
    EXPECT_EQ(g().colorEn(0, 3), kDescendente);
    EXPECT_EQ(g().colorEn(0, 5), FlexGrid::SinColor);
    EXPECT_EQ(g().TextMatrix(1, 5), "1");
    g().SetCol(5);
    grid->ImgOrdenAsc_Click();
    EXPECT_EQ(grid->OrderBy(), " Order by  [TC] Desc , [Registros] Asc ");
    EXPECT_EQ(grid->textoEstado(), " Orden:  Order by  [TC] Desc , [Registros] Asc ");
    EXPECT_EQ(g().colorEn(0, 5), kAscendente);
    EXPECT_EQ(g().TextMatrix(1, 3), "TC2");
    EXPECT_EQ(g().TextMatrix(1, 5), "2");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// The detail's Nro is the same on every row: ordered by it, the pages still
// split the rows, each exactly once, in both directions.
TEST_F(GrillaPrueba, OrderingByARepeatedValueKeepsEveryRowOnOnePage) {
    cargar(detalle(), 40);
    for (auto ordenar : {&KvDbGrid::ImgOrdenAsc_Click, &KvDbGrid::ImgOrdenDesc_Click}) {
        grid->firstPage();
        g().SetCol(1);  // Transmision
        (grid.get()->*ordenar)();
        QStringList claves;
        for (long p = 1; p <= grid->UltimaPagina(); ++p) {
            grid->choosePage(static_cast<int>(p - 1));
            claves += columna(7);
        }
        EXPECT_EQ(claves.size(), 250);
        EXPECT_EQ(QSet<QString>(claves.begin(), claves.end()).size(), 250);
        EXPECT_TRUE(grid->ultimaSentencia().endsWith("Order by Paginacion.[Nro] " +
                                                     QString::fromLatin1(ordenar == &KvDbGrid::ImgOrdenAsc_Click ? "Asc" : "Desc") +
                                                     " , Paginacion.ID"))
            << grid->ultimaSentencia().toStdString();
    }
}

// A date column shows dd/mm/yyyy text, but its pages are ordered by the date.
TEST_F(GrillaPrueba, PagesOfADateColumnAreInDateOrder) {
    archivo.exec({"CREATE TABLE VENCIMIENTOS (ID INTEGER PRIMARY KEY, Vence DATE)",
                  "INSERT INTO VENCIMIENTOS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                  "SELECT i, date('2023-12-20', '+' || ((i * 7) % 30 * 3) || ' days') FROM n"});
    cargar("SELECT Vence FROM VENCIMIENTOS", 10);
    for (auto ordenar : {&KvDbGrid::ImgOrdenAsc_Click, &KvDbGrid::ImgOrdenDesc_Click}) {
        const bool asc = ordenar == &KvDbGrid::ImgOrdenAsc_Click;
        grid->firstPage();
        g().SetCol(1);
        (grid.get()->*ordenar)();
        QList<QDate> fechas;
        for (long p = 1; p <= grid->UltimaPagina(); ++p) {
            grid->choosePage(static_cast<int>(p - 1));
            for (const QString& f : columna(1)) fechas << QDate::fromString(f, QStringLiteral("dd/MM/yyyy"));
        }
        ASSERT_EQ(fechas.size(), 30);
        for (qsizetype i = 1; i < fechas.size(); ++i)
            EXPECT_TRUE(asc ? fechas[i - 1] < fechas[i] : fechas[i - 1] > fechas[i])
                << fechas[i - 1].toString(Qt::ISODate).toStdString() << " / " << fechas[i].toString(Qt::ISODate).toStdString();
    }
}

// A statement whose condition has an OR at its top: the search narrows the
// whole condition, not its last alternative, and the pages still split the
// statement's rows once each.
TEST_F(GrillaPrueba, SearchNarrowsAStatementWithAnOr) {
    const QString sql = QStringLiteral("SELECT Tabla, Registros FROM MV_TRANSMISIONESLOG WHERE NRO=6 OR Registros < 5");
    cargar(sql, 10);
    EXPECT_EQ(grid->TotalRegistros(), 24);  // 251..270, and 1..4
    QStringList claves;
    for (long p = 1; p <= grid->UltimaPagina(); ++p) {
        grid->choosePage(static_cast<int>(p - 1));
        claves += columna(3);
    }
    EXPECT_EQ(claves.size(), 24);
    EXPECT_EQ(QSet<QString>(claves.begin(), claves.end()).size(), 24) << claves.join(' ').toStdString();

    grid->setFind(2);
    grid->chooseSearchField(posicion(*grid, "Tabla"));
    grid->setSearchText("TABLA_00");
    grid->search();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(grid->TotalRegistros(), 4);
    EXPECT_EQ(columna(1), QStringList({"TABLA_001", "TABLA_002", "TABLA_003", "TABLA_004"}));
    EXPECT_EQ(grid->UltimaPagina(), 1);

    // The same in every column at once.
    grid->toolbarButton("ACTUALIZAR");
    grid->chooseSearchField(0);
    grid->setSearchText("26");
    grid->search();
    EXPECT_EQ(grid->TotalRegistros(), 10);  // TABLA_260..269 (Registros the same)
    QStringList tablas;
    for (long p = 1; p <= grid->UltimaPagina(); ++p) {
        grid->choosePage(static_cast<int>(p - 1));
        tablas += columna(1);
    }
    EXPECT_EQ(tablas.size(), 10);
    for (const QString& t : tablas) EXPECT_TRUE(t.startsWith("TABLA_26")) << t.toStdString();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// "Todos" over date columns alone with a text that is no date: no column can
// hold it, so nothing is found, as for any search without a match.
TEST_F(GrillaPrueba, SearchAllFieldsWithoutASearchableColumnFindsNothing) {
    cargar("SELECT Fecha FROM MV_TRANSMISIONESLOG", 100);
    ASSERT_EQ(grid->TotalRegistros(), 270);
    grid->setFind(2);
    grid->chooseSearchField(0);
    grid->setSearchText("abc");
    grid->search();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(grid->avisoBusqueda(), "La búsqueda no encontró registros");
    EXPECT_EQ(grid->FiltroBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 270);
    EXPECT_EQ(g().Rows(), 101);

    // A date is still searched in the date column.
    grid->setSearchText("15/01/2024");
    grid->search();
    EXPECT_EQ(grid->avisoBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 10);  // i % 28 == 14, up to 270
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// LIKE's wildcards typed in a search are looked for as typed.
TEST_F(GrillaPrueba, SearchFindsWildcardCharactersAsTyped) {
    archivo.exec({"CREATE TABLE ARTICULOS (ID INTEGER PRIMARY KEY, Nombre VARCHAR(20), Alta DATE)",
                  "INSERT INTO ARTICULOS VALUES (1, '10% dto', '2024-01-01'), (2, '100 dto', '2024-01-01'), "
                  "(3, 'A_B', '2024-01-01'), (4, 'AXB', '2024-01-01'), (5, '[x]', '2024-01-01'), (6, 'x', '2024-01-01'), "
                  "(7, 'fin!', '2024-01-01'), (8, 'fin', '2024-01-01'), (9, 'a!%b', '2024-01-01'), (10, 'a!xb', '2024-01-01')"});
    struct Caso {
        const char* texto;
        QStringList nombres;  // empty: nothing found, every row shown
    };
    const Caso casos[] = {
        {"10%", {"10% dto"}}, {"A_B", {"A_B"}},   {"a_b", {"A_B"}},   {"[x]", {"[x]"}}, {"[", {"[x]"}},
        {"fin!", {"fin!"}},   {"!%", {"a!%b"}},   {"%", {"10% dto", "a!%b"}}, {"_", {"A_B"}}, {"%%", {}},
        {"dto", {"10% dto", "100 dto"}},
    };
    for (const char* campo : {"Nombre", "Todos"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(campo) + " " + c.texto);
            cargar("SELECT Nombre, Alta FROM ARTICULOS");
            grid->setFind(2);
            grid->chooseSearchField(posicion(*grid, campo));
            grid->setSearchText(QString::fromUtf8(c.texto));
            grid->search();
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
            if (c.nombres.isEmpty()) {
                EXPECT_EQ(grid->avisoBusqueda(), "La búsqueda no encontró registros");
                EXPECT_EQ(grid->TotalRegistros(), 10);
            } else {
                EXPECT_EQ(grid->avisoBusqueda(), "");
                EXPECT_EQ(columna(1), c.nombres) << grid->ultimaSentencia().toStdString();
            }
        }
    }
}
