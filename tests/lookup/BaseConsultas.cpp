/*
 * Builds the fixture behind the lookup tests: an SQLite database is filled from a fixed script, a
 * session is connected to it as the non-administrator user ana with the lookup definitions
 * installed, and the lookup object's modal list and tree displays are replaced by recorders. Each
 * recorder copies what the dialog loaded into `visto` and then runs the test's scripted actions. A
 * test therefore calls a lookup and then compares `visto` and the lookup object's outputs. The
 * helpers use `sesion` and `cons`, so SetUp must have run first.
 */
#include "BaseConsultas.h"

#include "startup/Inicio.h"

namespace pruebas {

namespace {

// The script runs in order, so each table is created before the views that read it and before its
// rows. Clients and suppliers share MA_CUENTASADIC and are split by TIPO in two views. C004 is
// marked as dropped, and the tests expect it to be left out by the default condition. The SS_
// views hide restricted or reserved rows, for example F11. The TA_CCOSTO codes nest by prefix (1,
// 11, 111, 12, 2), which the tree test relies on.
const QStringList kEsquema = {
    "CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE PRIMARY KEY, VALOR NVARCHAR(255), "
    "valoraux NVARCHAR(255))",
    "CREATE TABLE MA_CUENTASADIC (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, TIPO VARCHAR(1) NOT NULL, "
    "RAZON_SOCIAL NVARCHAR(100), CONTACTO NVARCHAR(60), Dada_De_Baja SMALLINT NOT NULL DEFAULT 0)",
    "CREATE VIEW VT_CLIENTES AS SELECT CODIGO, RAZON_SOCIAL, CONTACTO, Dada_De_Baja FROM MA_CUENTASADIC WHERE TIPO = 'C'",
    "CREATE VIEW VT_PROVEEDORES AS SELECT CODIGO, RAZON_SOCIAL, CONTACTO, Dada_De_Baja FROM MA_CUENTASADIC "
    "WHERE TIPO = 'P'",
    "INSERT INTO MA_CUENTASADIC VALUES ('C001', 'C', 'Distribuidora Norte', 'Ana', 0)",
    "INSERT INTO MA_CUENTASADIC VALUES ('C002', 'C', 'Almacén Central', 'Luis', 0)",
    "INSERT INTO MA_CUENTASADIC VALUES ('C003', 'C', 'abasto del Sur', 'Eva', 0)",
    "INSERT INTO MA_CUENTASADIC VALUES ('C004', 'C', 'Cerrada SRL', 'Juan', 1)",
    "INSERT INTO MA_CUENTASADIC VALUES ('P001', 'P', 'Papelera Oeste', 'Rita', 0)",
    "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(100) NOT NULL, "
    "PRECIO1 DECIMAL(18,2), PUNTOPEDIDO DECIMAL(18,2) NOT NULL DEFAULT 0, Stock DECIMAL(18,2) NOT NULL DEFAULT 0, "
    "SUSPENDIDO SMALLINT NOT NULL DEFAULT 0)",
    "CREATE VIEW VT_MA_ARTICULOS AS SELECT * FROM V_MA_ARTICULOS",
    "INSERT INTO V_MA_ARTICULOS VALUES ('A1', 'Tornillo', 1.5, 0, 5, 0)",        // level 1
    "INSERT INTO V_MA_ARTICULOS VALUES ('A2', 'Tuerca', 2, 10, 20, 0)",         // level 2
    "INSERT INTO V_MA_ARTICULOS VALUES ('A3', 'Arandela', 3, 10, 5, 0)",        // level 3
    "INSERT INTO V_MA_ARTICULOS VALUES ('A4', 'Clavo', 4, 10, 10, 0)",          // level 4
    "INSERT INTO V_MA_ARTICULOS VALUES ('A5', 'Perno viejo', 5, 0, 0, 1)",      // suspended
    "CREATE TABLE V_TA_DEPOSITO (IDDEPOSITO INTEGER NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(60) NOT NULL, "
    "UNIDADNEGOCIO NVARCHAR(40), RESTRINGIDO SMALLINT NOT NULL DEFAULT 0)",
    "CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO WHERE RESTRINGIDO = 0",
    "INSERT INTO V_TA_DEPOSITO VALUES (1, 'Central', 'Ventas', 0)",
    "CREATE TABLE PRODUCTOS (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10), DESCRIPCION NVARCHAR(40), PRECIO DECIMAL(18,2))",
    "INSERT INTO PRODUCTOS VALUES (1, 'P1', 'Yerba', 10)",
    "CREATE TABLE V_TA_UNA (NOMBRE NVARCHAR(40), OTRO NVARCHAR(40))",
    "INSERT INTO V_TA_UNA VALUES ('uno', 'x')",
    "CREATE TABLE TA_CCOSTO (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(60) NOT NULL)",
    "INSERT INTO TA_CCOSTO VALUES ('1', 'Administración')",
    "INSERT INTO TA_CCOSTO VALUES ('11', 'Contaduría')",
    "INSERT INTO TA_CCOSTO VALUES ('111', 'Caja chica')",
    "INSERT INTO TA_CCOSTO VALUES ('12', 'Personal')",
    "INSERT INTO TA_CCOSTO VALUES ('2', 'Ventas')",
    "CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(100) NOT NULL, "
    "RESERVADA SMALLINT NOT NULL DEFAULT 0)",
    "CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE RESERVADA = 0",
    "INSERT INTO MA_CUENTAS VALUES ('3', 'Pasivo', 0)",
    "INSERT INTO MA_CUENTAS VALUES ('31', 'Deudas', 0)",
    "INSERT INTO MA_CUENTAS VALUES ('311', 'Proveedores', 0)",
    "CREATE TABLE V_TA_FAMILIAS (IDFAMILIA VARCHAR(10) NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(60) NOT NULL, "
    "RESTRINGIDA SMALLINT NOT NULL DEFAULT 0)",
    "CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS WHERE RESTRINGIDA = 0",
    "INSERT INTO V_TA_FAMILIAS VALUES ('F1', 'Ferretería', 0)",
    "INSERT INTO V_TA_FAMILIAS VALUES ('F11', 'Tornillería', 1)",
    "CREATE TABLE MA_POSICIONES (IDPOSICION VARCHAR(10) NOT NULL PRIMARY KEY, DESCRIPCION NVARCHAR(60) NOT NULL)",
    "INSERT INTO MA_POSICIONES VALUES ('E1', 'Estante 1')",
    "INSERT INTO MA_POSICIONES VALUES ('E11', 'Estante 1 estante alto')",
    "CREATE TABLE V_MV_FALTANTES (ID INTEGER PRIMARY KEY, FechaHora DATETIME, IdArticulo VARCHAR(25), "
    "Descripcion NVARCHAR(100), Usuario VARCHAR(30))",
};

}  // namespace

// Steps run in a fixed order: the schema is written before connecting, and the program folder is
// set before the definitions are installed. Any failed ASSERT ends SetUp, and the test body does
// not run.
void BaseConsultas::SetUp() {
    base.exec(kEsquema);
    sesion = std::make_unique<Sesion>(ui);
    sesion->carpetaPrograma = carpeta.path() + QStringLiteral("/");
    instalarConsultas(*sesion);
    QString conexion;
    // IniciarSesion must report Conectado; if it fails, no test in the suite can use `sesion`.
    ASSERT_EQ(IniciarSesion(*sesion, QStringLiteral("@Server=sqlite;@DbName=") + base.path() + QStringLiteral(";@Usuario=ana;"),
                            conexion, 3),
              ResultadoInicio::Conectado);
    ASSERT_FALSE(sesion->db().gEsAdmin);
    // The cast only succeeds if instalarConsultas made the session's lookup object a Lib_ClsCons3.
    // Every helper below dereferences `cons`.
    cons = dynamic_cast<Lib_ClsCons3*>(&sesion->consultas());
    ASSERT_NE(cons, nullptr);
    ASSERT_TRUE(cons->gUsarMascarasConsultas);
    // Anything shown while starting up is cleared, so a test's message checks see only what its
    // own lookups showed.
    ui.shown.clear();
    // Both displays start with no actions, which closes the dialog untouched until a test installs
    // its own script.
    guionLista();
    guionArbol();
}

// Doubles each single quote in the value so it stays one SQL literal (O'Neil is written as
// O''Neil). INSERT OR REPLACE overwrites an existing key, and CLAVE compares without case, so two
// keys that differ only in case replace each other.
void BaseConsultas::configurar(const QString& clave, const QString& valor) {
    base.exec({QStringLiteral("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')")
                   .arg(clave, QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")))});
}

// Each call replaces the previous script. The recorder overwrites the per-dialog fields on every
// show, but `listas` keeps counting until a test resets `visto`.
void BaseConsultas::guionLista(std::function<void(Lib_FrmCons3&)> acciones) {
    cons->mostrarLista = [this, acciones](Lib_FrmCons3& f) {
        ++visto.listas;
        // The load appends a blank to the statement; sinBlancoFinal strips it so tests can compare
        // the exact text.
        visto.sentencia = sinBlancoFinal(f.sentenciaInicial());
        visto.ordenarPorLwv = f.OrdenarPorLwv;
        visto.checkBoxes = f.CheckBoxes;
        visto.campoDevuelto = f.CampoDevuelto;
        visto.filtroInicial = f.FiltroInicial;
        visto.campoBusqueda = f.CampoBusqueda;
        visto.columnas.clear();
        for (const ColumnaConsulta& c : f.columnas()) visto.columnas << c.Text;
        visto.filas = static_cast<int>(f.filas().size());
        if (acciones) acciones(f);
    };
}

// The tree recorder sets only these fields, so `columnas`, `filtroInicial` and the other list
// fields keep whatever the last list dialog left. It stores `SQL` as it stands, without stripping
// a blank.
void BaseConsultas::guionArbol(std::function<void(Lib_FrmCons3Tree&)> acciones) {
    cons->mostrarArbol = [this, acciones](Lib_FrmCons3Tree& f) {
        ++visto.arboles;
        visto.sentencia = f.SQL;
        visto.checkBoxes = f.CheckBoxes;
        visto.campoDevuelto = f.CampoDevuelto;
        visto.filas = static_cast<int>(f.nodos().size());
        if (acciones) acciones(f);
    };
}

// A standalone list dialog that the caller owns. Every character measures 100, so window sizing is
// exact: a 50-character text measures 5000. `antes` runs before Form_Load, so it can set
// properties the load reads.
std::unique_ptr<Lib_FrmCons3> BaseConsultas::lista(const QString& sql, const std::function<void(Lib_FrmCons3&)>& antes) {
    auto f = std::make_unique<Lib_FrmCons3>(sesion->db(), sesion->carpetaPrograma);
    f->anchoPantalla = 20000;
    f->anchoTexto = [](const QString& t) { return 100.0 * static_cast<double>(t.size()); };
    f->SQL = sql;
    if (antes) antes(*f);
    f->Form_Load();
    return f;
}

// value(0) returns an empty string for a row that has no texts.
QStringList BaseConsultas::primeraColumna(const Lib_FrmCons3& f) {
    QStringList l;
    for (const FilaConsulta& fila : f.filas()) l << fila.textos.value(0);
    return l;
}

QStringList BaseConsultas::mensajes() const {
    QStringList l;
    for (const suite::Shown& m : ui.messages()) l << m.text;
    return l;
}

// Removes at most one trailing blank: "a  " becomes "a ".
QString sinBlancoFinal(const QString& s) { return s.endsWith(QLatin1Char(' ')) ? s.chopped(1) : s; }

}  // namespace pruebas
