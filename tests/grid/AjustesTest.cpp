// The grid's settings in the host's property store, and its properties.
#include "GrillaPrueba.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace grillaprueba;

namespace {

// Adds to the grid fixture a temporary INI file that serves as the host's property store.
class Ajustes : public GrillaPrueba {
protected:
    // A new QSettings per use; each writing block ends its QSettings' scope, which writes the file
    // before the next one reads it.
    QSettings almacen() { return QSettings(carpeta.filePath("form.ini"), QSettings::IniFormat); }
    // Only the keys directly under the control's group "KvDbGrid1".
    QStringList claves() {
        QSettings s = almacen();
        s.beginGroup("KvDbGrid1");
        return s.childKeys();
    }
    QTemporaryDir carpeta;
};

}  // namespace

// Find, Order, AlignCommandBar and AlignFilterBar are not stored while at their defaults; the
// other listed keys are stored even at their defaults.
TEST_F(Ajustes, NewControlHasItsDefaultsAndStoresNoWriteDefault) {
    EXPECT_EQ(grid->PrimaryKey(), "ID");
    EXPECT_EQ(grid->PageSize(), 5);
    EXPECT_EQ(grid->FormatDate(), 103);
    EXPECT_EQ(grid->Find(), 2);
    EXPECT_EQ(grid->Order(), 1);
    EXPECT_EQ(grid->AlignCommandBar(), 2);
    EXPECT_EQ(grid->AlignFilterBar(), 1);
    EXPECT_EQ(grid->PaginaActual(), 1);
    EXPECT_EQ(grid->UltimaPagina(), 0);
    EXPECT_FALSE(grid->AnchoColFijo());
    EXPECT_FALSE(grid->habilitado());
    EXPECT_EQ(grid->CboRegistros().texto, "");
    {
        QSettings s = almacen();
        grid->guardarAjustes(s, "KvDbGrid1");
    }
    const QStringList k = claves();
    for (const char* ausente : {"Find", "Order", "AlignCommandBar", "AlignFilterBar"}) EXPECT_FALSE(k.contains(ausente)) << ausente;
    for (const char* presente : {"SQL", "PrimaryKey", "PageSize", "AnchoColFijo", "CamposSel", "Campos", "OrdinalSel", "Columnas",
                                 "OcultarOrdenar", "OrderBy", "OrdenSent", "FormatDate"})
        EXPECT_TRUE(k.contains(presente)) << presente;
}

TEST_F(Ajustes, SavedSettingsComeBack) {
    grid->setSQL("SELECT * FROM MV_TRANSMISIONESLOG");
    // setSQL ends the statement with one blank.
    EXPECT_EQ(grid->SQL(), "SELECT * FROM MV_TRANSMISIONESLOG ");
    grid->setPrimaryKey("Codigo");
    grid->setFind(1);
    grid->setOrder(2);
    grid->setAlignCommandBar(1);
    grid->setAlignFilterBar(2);
    grid->setPageSize(100);
    grid->setAnchoColFijo(false);
    grid->setCamposSel("[Tabla], ID");
    grid->setCampos("[Tabla], [TC], ID");
    grid->setOrdinalSel("1|");
    grid->setColumnas(true);
    grid->setOcultarOrdenar(true);
    grid->setOrderBy(" Order by [Tabla] Asc ");
    grid->setOrdenSent(1);
    grid->setFormatDate(105);
    {
        QSettings s = almacen();
        grid->guardarAjustes(s, "KvDbGrid1");
    }
    // A second control on the same connection that takes its values only from the store.
    KvDbGrid otro(db);
    {
        QSettings s = almacen();
        otro.restaurarAjustes(s, "KvDbGrid1");
    }
    EXPECT_EQ(otro.SQL(), "SELECT * FROM MV_TRANSMISIONESLOG ");  // no second blank
    EXPECT_EQ(otro.PrimaryKey(), "Codigo");
    EXPECT_EQ(otro.Find(), 1);
    // With Find 1 the first search entry carries "» ", and with Order 2 the second ordering entry
    // does.
    EXPECT_EQ(otro.menuBuscar()[0], "» Buscar en Página Actual");
    EXPECT_EQ(otro.Order(), 2);
    EXPECT_EQ(otro.menuOrden()[1], "» Ordenamiento Múltiple");
    EXPECT_EQ(otro.AlignCommandBar(), 1);
    EXPECT_EQ(otro.AlignFilterBar(), 2);
    EXPECT_EQ(otro.PageSize(), 100);
    EXPECT_FALSE(otro.AnchoColFijo());
    EXPECT_EQ(otro.CamposSel(), "[Tabla], ID");
    EXPECT_EQ(otro.Campos(), "[Tabla], [TC], ID");
    EXPECT_EQ(otro.OrdinalSel(), "1|");
    EXPECT_TRUE(otro.Columnas());
    EXPECT_TRUE(otro.OcultarOrdenar());
    EXPECT_EQ(otro.OrderBy(), " Order by [Tabla] Asc ");
    EXPECT_EQ(otro.OrdenSent(), 1);
    EXPECT_EQ(otro.FormatDate(), 105);

    // Back to a write default: the stored key goes away.
    grid->setFind(2);
    {
        QSettings s = almacen();
        grid->guardarAjustes(s, "KvDbGrid1");
    }
    // Setting Find back to 2 removes the key at the next save.
    EXPECT_FALSE(claves().contains("Find"));
}

TEST_F(Ajustes, AbsentKeysReadTheirReadDefaults) {
    {
        QSettings s = almacen();
        s.beginGroup("KvDbGrid1");
        // A form stored by the host, keys in lower case beside its own.
        s.setValue("_extentx", 1000);
        s.setValue("sql", "SELECT Tabla FROM MV_TRANSMISIONESLOG ");
        s.setValue("pagesize", 5);
        s.setValue("formatdate", 103);
        s.setValue("ocultarordenar", true);
        // A stored value that is no number.
        s.setValue("ordensent", "no es número");
        s.endGroup();
    }
    grid->setColumnas(true);
    grid->setOrdenSent(2);
    {
        QSettings s = almacen();
        grid->restaurarAjustes(s, "KvDbGrid1");
    }
    // Columnas, absent from the store, falls to false though it was set true; AnchoColFijo reads
    // true, while a new control starts with false.
    EXPECT_FALSE(grid->Columnas());
    EXPECT_TRUE(grid->AnchoColFijo());
    EXPECT_EQ(grid->PrimaryKey(), "ID");
    EXPECT_EQ(grid->SQL(), "SELECT Tabla FROM MV_TRANSMISIONESLOG ");
    EXPECT_EQ(grid->PageSize(), 5);
    EXPECT_EQ(grid->OrdenSent(), 2);  // the value that cannot be read is skipped
    EXPECT_TRUE(grid->OcultarOrdenar());

    // The stored "hide ordering" takes effect at the next load.
    EXPECT_TRUE(grid->ordenVisible());
    grid->setPageSize(100);
    // The load applies the stored hide-ordering and the page size of 100: 101 rows with the
    // heading.
    grid->LoadKvDBGrid();
    EXPECT_FALSE(grid->ordenVisible());
    EXPECT_EQ(g().Rows(), 101);
}

TEST_F(GrillaPrueba, ConStringReadsTheSharedConnectionString) {
    EXPECT_EQ(grid->ConString(), archivo.sqliteConnString());
    // Setting it on an open connection changes nothing.
    grid->setConString("PROVIDER=SQLOLEDB;Server=otro;Database =x;UId=;Pwd=;");
    // The connection string stays the one opened, and the connection stays open.
    EXPECT_EQ(db.gConnString, archivo.sqliteConnString());
    EXPECT_TRUE(db.gOpenFlag);
}

TEST_F(GrillaPrueba, PropertyWritesMarkTheDesigner) {
    QStringList marcadas;
    QObject::connect(grid.get(), &KvDbGrid::propiedadCambiada, [&](const QString& p) { marcadas << p; });
    grid->setPageSize(10);
    grid->setSQL("SELECT 1");
    grid->menuEntry("BUSCAR", 1);  // a menu click changes Find without the mark
    // Only the two property writes emit propiedadCambiada, in the order made.
    EXPECT_EQ(marcadas, QStringList({"PageSize", "SQL"}));
    EXPECT_EQ(grid->Find(), 1);
}
