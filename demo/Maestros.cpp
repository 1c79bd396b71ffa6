// Master and lookup data: chart of accounts, customers and suppliers, code
// tables, articles and prices, people, configuration and users.
#include "demo/Generador.h"
#include "demo/Nombres.h"

#include <QDateTime>

namespace demo {

// Takes an amount in centavos; every call here passes centavos, either the product prices from
// nombres::productos() or multiples of 10000000.
QVariant dinero(long long centavos);  // Documentos.cpp

namespace {
// Article i is registered on kAlta plus i % 90 days, so the registration dates repeat every ninety
// articles.
const QDate kAlta(2025, 11, 3);
// A default-constructed QVariant, whose isNull() is true; it fills the columns left without a
// value, such as the supplier fields that only customers carry.
QVariant nulo() { return QVariant(); }
}  // namespace

// The first rows of each master table travel in the exchanges: the largest
// transmission (1003), the two transmissions of master data (1002 and 1007),
// the last one (1013) and the first transmission (1001). The rest were never
// sent.
Destino Generador::destinoMaestro(int indice) const {
    // The index is the caller's own row counter, so 0 maps to 1003 and 4 to 1001. Any index of
    // five or more gets sinEnviar.
    static const int marcas[] = {1003, 1002, 1007, 1013, 1001};
    return indice < 5 ? enviadoPor(marcas[indice]) : sinEnviar;
}

// Each step writes its own tables; cuentas appends to clientes_ and proveedores_, and articulos
// appends to articulos_.
void Generador::maestros() {
    cuentas();
    tablasDeCodigos();
    articulos();
    personas();
    configuracionYUsuarios();
}

void Generador::cuentas() {
    // reservada becomes the last MA_CUENTAS column and is 1 only on the petty cash, salary, social
    // charges and directors' fee entries.
    struct Cuenta {
        const char* codigo;
        const char* descripcion;
        const char* tipo;
        int reservada;
    };
    static const Cuenta plan[] = {
        {"1", "ACTIVO", "A", 0},
        {"11", "ACTIVO CORRIENTE", "A", 0},
        {"1101", "CAJA Y BANCOS", "A", 0},
        {"110101", "Caja Casa Central", "A", 0},
        {"110102", "Caja sucursales", "A", 0},
        {"110103", "Banco de la Nación Argentina cuenta corriente", "A", 0},
        {"110104", "Banco Patagonia cuenta corriente", "A", 0},
        {"110105", "Caja chica Gerencia", "A", 1},
        {"1102", "CRÉDITOS POR VENTAS", "A", 0},
        {"110201", "Deudores por ventas", "A", 0},
        {"110202", "Valores a depositar", "A", 0},
        {"1103", "CRÉDITOS FISCALES", "A", 0},
        {"110301", "IVA crédito fiscal", "A", 0},
        {"110302", "Percepciones de Ingresos Brutos sufridas", "A", 0},
        {"110303", "Retenciones de Ingresos Brutos sufridas", "A", 0},
        {"1104", "BIENES DE CAMBIO", "A", 0},
        {"110401", "Mercaderías de reventa", "A", 0},
        {"12", "ACTIVO NO CORRIENTE", "A", 0},
        {"1201", "BIENES DE USO", "A", 0},
        {"120101", "Rodados", "A", 0},
        {"120102", "Muebles y útiles", "A", 0},
        {"2", "PASIVO", "P", 0},
        {"21", "PASIVO CORRIENTE", "P", 0},
        {"2101", "DEUDAS COMERCIALES", "P", 0},
        {"210101", "Proveedores", "P", 0},
        {"2102", "DEUDAS FISCALES", "P", 0},
        {"210201", "IVA débito fiscal", "P", 0},
        {"210202", "Ingresos Brutos a pagar", "P", 0},
        {"2103", "DEUDAS SOCIALES", "P", 0},
        {"210301", "Sueldos a pagar", "P", 1},
        {"210302", "Cargas sociales a pagar", "P", 1},
        {"3", "PATRIMONIO NETO", "N", 0},
        {"31", "CAPITAL", "N", 0},
        {"310101", "Capital social", "N", 0},
        {"4", "INGRESOS", "I", 0},
        {"41", "VENTAS", "I", 0},
        {"410101", "Ventas de mercaderías", "I", 0},
        {"410102", "Servicios técnicos", "I", 0},
        {"5", "EGRESOS", "E", 0},
        {"51", "COSTO DE VENTAS", "E", 0},
        {"510101", "Costo de mercaderías vendidas", "E", 0},
        {"52", "GASTOS", "E", 0},
        {"520101", "Sueldos y jornales", "E", 1},
        {"520102", "Cargas sociales", "E", 1},
        {"520103", "Fletes y acarreos", "E", 0},
        {"520104", "Alquileres", "E", 0},
        {"520105", "Honorarios de directores", "E", 1},
    };
    // indice runs on through the plan, customers and suppliers. With 47 plan entries, only the
    // first five plan accounts get transmission marks, and every customer and supplier MA_CUENTAS
    // row gets sinEnviar.
    int indice = 0;
    for (const Cuenta& c : plan) {
        const QString codigo = QString::fromLatin1(c.codigo);
        // Worked levels: "1" gives 1, "11" gives 2, "1101" gives 4 / 2 + 1 = 3, and "110101" gives
        // 4. The column after the level is 1 only for six-digit codes.
        const int nivel = codigo.size() <= 2 ? static_cast<int>(codigo.size()) : static_cast<int>(codigo.size()) / 2 + 1;
        registro("MA_CUENTAS", destinoMaestro(indice++), {}, 0,
                 {codigo, QString::fromUtf8(c.descripcion), nivel, codigo.size() == 6 ? 1 : 0,
                  QString::fromLatin1(c.tipo), c.reservada});
    }

    // Customers and suppliers are current accounts under "Deudores por
    // ventas" and "Proveedores", with their details in MA_CUENTASADIC.
    Aleatorio rng(0xC11E7E5ULL);
    const auto& locs = nombres::localidades();
    // With escala_ at 0 this makes 18 customers, plus six per unit of escala_. Names past the 24
    // in nombres::clientes() are built from a shop kind and a surname.
    const int nClientes = 18 + 6 * escala_;
    // adic is MA_CUENTASADIC's own counter, so the first five customers' detail rows do get
    // transmission marks even though their MA_CUENTAS rows do not.
    int adic = 0;
    for (int i = 0; i < nClientes; ++i) {
        // "110201" plus i + 1 padded to four digits, so customer 0 is 1102010001, nested under the
        // Deudores por ventas account.
        const QString codigo = QStringLiteral("110201%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        QString razon = i < static_cast<int>(nombres::clientes().size())
                            ? nombres::clientes()[static_cast<std::size_t>(i)]
                            : rng.elegir(nombres::rubrosClientes()) + ' ' + rng.elegir(nombres::apellidos());
        const QString contacto = rng.elegir(nombres::nombresPila()) + ' ' + rng.elegir(nombres::apellidos());
        // Localities are taken in turn; with twelve of them, customer 12 gets the same one as
        // customer 0.
        const auto& loc = locs[static_cast<std::size_t>(i % static_cast<int>(locs.size()))];
        const bool empresa = razon.contains(QLatin1String("S.A.")) || razon.contains(QLatin1String("S.R.L."));
        // Any S.A. or S.R.L. name, or any i divisible by 3, is RI. Otherwise i % 3 == 1 gives MT
        // and i % 3 == 2 gives CF. For example, i = 4 with a name lacking both markers is MT.
        const QString categoria = empresa || i % 3 == 0 ? QStringLiteral("RI") : (i % 3 == 1 ? "MT" : "CF");
        // Seller ids cycle 1 to 6 and conditions 1 to 4, matching the ids of V_TA_VENDEDORES and
        // of the first four rows of V_TA_CPRA_VTA.
        const int vendedor = 1 + i % 6;
        const int condicion = 1 + i % 4;
        // i = 16 and i = 33 are marked as deregistered: they still get every row below but are
        // left out of clientes_.
        const bool baja = i % 17 == 16;
        // Level 4, flag 1 and type A are the same as the plan's six-digit asset accounts, even
        // though this code has ten digits.
        registro("MA_CUENTAS", destinoMaestro(indice++), {}, 0,
                 {codigo, razon, 4, 1, QStringLiteral("A"), 0});
        registro("MA_CUENTASADIC", destinoMaestro(adic++), {}, 0,
                 {codigo, QStringLiteral("C"), razon, contacto,
                  nombres::cuit(empresa ? 30 : 20, 71000000 + i * 7919 % 999983), categoria,
                  QStringLiteral("%1 %2").arg(rng.elegir(nombres::calles())).arg(rng.entre(10, 3999)), loc.nombre,
                  QStringLiteral("(%1) 4%2").arg(loc.prefijo).arg(rng.entre(10000, 99999)), vendedor, condicion,
                  dinero(rng.entre(5, 60) * 10000000LL), baja ? 1 : 0});
        if (!baja)
            clientes_.push_back({codigo, razon, categoria == QLatin1String("RI") ? "A" : "B", vendedor, condicion});
        // Contacts are written with fila, which takes no Destino. They are numbered from 1 and
        // linked back to the customer by the code in the last column.
        fila("MA_CONTACTOS",
             {i + 1, contacto, QStringLiteral("%1 %2").arg(rng.elegir(nombres::calles())).arg(rng.entre(10, 3999)),
              loc.nombre, QStringLiteral("(%1) 15-%2").arg(loc.prefijo).arg(rng.entre(4000000, 6999999)),
              QStringLiteral("contacto%1@correo.com.ar").arg(i + 1), codigo});
    }
    // With escala_ at 0 this makes 8 suppliers, plus two per unit of escala_. Past the ten names
    // in nombres::proveedores(), a surname plus " Hnos. S.R.L." is used.
    const int nProveedores = 8 + 2 * escala_;
    for (int i = 0; i < nProveedores; ++i) {
        // Same scheme as for customers, under Proveedores: supplier 0 is 2101010001.
        const QString codigo = QStringLiteral("210101%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString razon = i < static_cast<int>(nombres::proveedores().size())
                                  ? nombres::proveedores()[static_cast<std::size_t>(i)]
                                  : rng.elegir(nombres::apellidos()) + QStringLiteral(" Hnos. S.R.L.");
        // Steps through the localities five at a time: i = 0, 1, 2, 3 get localities 0, 5, 10 and
        // 3.
        const auto& loc = locs[static_cast<std::size_t>((i * 5) % static_cast<int>(locs.size()))];
        registro("MA_CUENTAS", destinoMaestro(indice++), {}, 0,
                 {codigo, razon, 4, 1, QStringLiteral("P"), 0});
        // Suppliers always get type P, category RI and condition 3, with nulls where customers
        // carry a seller and an amount.
        registro("MA_CUENTASADIC", destinoMaestro(adic++), {}, 0,
                 {codigo, QStringLiteral("P"), razon,
                  rng.elegir(nombres::nombresPila()) + ' ' + rng.elegir(nombres::apellidos()),
                  nombres::cuit(30, 50000000 + i * 104729 % 9999991), QStringLiteral("RI"),
                  QStringLiteral("%1 %2").arg(rng.elegir(nombres::calles())).arg(rng.entre(10, 3999)), loc.nombre,
                  QStringLiteral("(%1) 4%2").arg(loc.prefijo).arg(rng.entre(10000, 99999)), nulo(), 3, nulo(), 0});
        // Every supplier is kept, since none is marked as deregistered.
        proveedores_.push_back({codigo, razon});
    }
}

void Generador::tablasDeCodigos() {
    // The counter restarts at zero for each table, so the first five rows of every code table
    // carry the five transmission marks.
    auto simple = [&](const char* tabla, const std::vector<QVariantList>& filas) {
        int i = 0;
        for (const QVariantList& f : filas) registro(QString::fromLatin1(tabla), destinoMaestro(i++), {}, 0, f);
    };
    simple("V_TA_VENDEDORES", {{1, "Jorge Álvarez", "Bahía Blanca centro", 2.5, "(0291) 15-4412233"},
                               {2, "Silvia Romero", "Bahía Blanca sur y Punta Alta", 2.5, "(0291) 15-5127788"},
                               {3, "Ramiro Quiroga", "Neuquén y Alto Valle", 3.0, "(0299) 15-6213344"},
                               {4, "Natalia Benítez", "Trelew y Puerto Madryn", 3.0, "(0280) 15-4556677"},
                               {5, "Diego Castro", "Tres Arroyos y Coronel Suárez", 2.75, "(02983) 15-410099"},
                               {6, "Paula Ibáñez", "Viedma y Carmen de Patagones", 2.75, "(02920) 15-332211"}});
    simple("V_TA_MOTIVOCPRA", {{1, "Compra de mercadería para reventa"}, {2, "Compra de insumos"},
                               {3, "Servicios de flete"}, {4, "Gastos de mantenimiento"}, {5, "Bienes de uso"}});
    simple("V_TA_MOTIVOVTA", {{1, "Venta de mercadería"}, {2, "Servicio técnico"}, {3, "Devolución de mercadería"},
                              {4, "Bonificación comercial"}});
    simple("V_TA_CPRA_VTA", {{1, "Contado", 0}, {2, "Cuenta corriente 15 días", 15}, {3, "Cuenta corriente 30 días", 30},
                             {4, "Cuenta corriente 60 días", 60}, {5, "Cheque a 30 días", 30}});
    // The last column names plan accounts: the provincial ones point to 110302 and the IVA one to
    // 110301.
    simple("V_TA_PERCEPCION", {{1, "Percepción Ingresos Brutos Buenos Aires", 2.0, "110302"},
                               {2, "Percepción Ingresos Brutos Neuquén", 3.0, "110302"},
                               {3, "Percepción Ingresos Brutos Chubut", 2.5, "110302"},
                               {4, "Percepción IVA", 3.0, "110301"}});
    simple("V_TA_CATEGORIA", {{"RI", "Responsable inscripto", 1}, {"MT", "Responsable monotributo", 0},
                              {"CF", "Consumidor final", 0}, {"EX", "Exento", 0}});
    simple("TA_ESTADOS", {{"ACT", "Activo"}, {"SUS", "Suspendido"}, {"BAJ", "Dado de baja"},
                          {"PEN", "Pendiente de aprobación"}});
    // Only the two banks that have their own plan account link to it; the others get null.
    simple("V_TA_BANCOS", {{11, "Banco de la Nación Argentina", "110103"}, {34, "Banco Patagonia", "110104"},
                           {14, "Banco de la Provincia de Buenos Aires", nulo()}, {97, "Banco Provincia del Neuquén", nulo()},
                           {83, "Banco del Chubut", nulo()}, {7, "Banco de Galicia y Buenos Aires", nulo()}});
    simple("TA_PAISES", {{"ARG", "Argentina"}, {"CHL", "Chile"}, {"URY", "Uruguay"}, {"BRA", "Brasil"},
                         {"PRY", "Paraguay"}, {"BOL", "Bolivia"}});
    simple("TA_TIPODOCUMENTO", {{80, "CUIT"}, {86, "CUIL"}, {96, "DNI"}, {94, "Pasaporte"}, {99, "Sin identificar"}});
    simple("TA_COMPROBANTES", {{"FC", "Factura de venta", 1}, {"FS", "Factura de servicios", 1},
                               {"RC", "Recibo de cobranza", -1}, {"FP", "Factura de proveedor", 1},
                               {"NC", "Nota de crédito", -1}, {"ND", "Nota de débito", 1}, {"OP", "Orden de pago", -1},
                               {"AS", "Asiento manual", 0}});
    simple("V_TA_CPTE", {{"FC", 1, "Factura A Casa Central", "A", 1, 0}, {"FC", 2, "Factura B Casa Central", "B", 1, 0},
                         {"FS", 1, "Factura de servicios A", "A", 1, 0}, {"FS", 2, "Factura de servicios B", "B", 1, 0},
                         {"RC", 1, "Recibo X Casa Central", "X", 1, 0}, {"NC", 1, "Nota de crédito A", "A", 1, 0},
                         {"FP", 1, "Facturas de proveedores", "A", nulo(), nulo()}});
    simple("MV_EJERCICIOS", {{2024, "Ejercicio 2024", QDate(2024, 1, 1), QDate(2024, 12, 31), 1},
                             {2025, "Ejercicio 2025", QDate(2025, 1, 1), QDate(2025, 12, 31), 1},
                             {2026, "Ejercicio 2026", QDate(2026, 1, 1), QDate(2026, 12, 31), 0}});
    simple("TA_CCOSTO", {{"1", "Administración"}, {"11", "Contaduría"}, {"12", "Recursos humanos"}, {"13", "Sistemas"},
                         {"2", "Comercial"}, {"21", "Ventas"}, {"211", "Ventas mostrador"}, {"212", "Ventas preventa"},
                         {"22", "Servicio técnico"}, {"3", "Logística"}, {"31", "Depósito"}, {"32", "Reparto"}});

    // These four tables are written with fila, which takes no Destino. Family codes nest by prefix
    // ("11" under "1") and match the familia field of nombres::productos(); only the "9" branch is
    // flagged 1.
    for (const QVariantList& f : std::vector<QVariantList>{
             {"1", "ALMACÉN", 0},          {"11", "Aceites y aderezos", 0}, {"12", "Infusiones", 0},
             {"13", "Harinas, arroz y pastas", 0}, {"14", "Azúcar y endulzantes", 0}, {"15", "Conservas", 0},
             {"2", "BEBIDAS", 0},          {"21", "Gaseosas", 0},           {"22", "Aguas y jugos", 0},
             {"23", "Vinos", 0},           {"24", "Cervezas", 0},           {"3", "LIMPIEZA", 0},
             {"31", "Lavado", 0},          {"32", "Papelería", 0},          {"4", "LÁCTEOS", 0},
             {"41", "Leches", 0},          {"42", "Quesos", 0},             {"9", "USO INTERNO", 1},
             {"91", "Muestras sin cargo", 1}})
        fila("V_TA_FAMILIAS", f);
    for (const QVariantList& f : std::vector<QVariantList>{
             {1, "Depósito Central", "Distribución Bahía Blanca", 1, 0},
             {2, "Depósito Neuquén", "Distribución Alto Valle", 2, 0},
             {3, "Depósito Trelew", "Distribución Chubut", 3, 0},
             {4, "Mercadería en tránsito", "Logística", 1, 0},
             {9, "Depósito fiscal", "Administración", 1, 1}})
        fila("V_TA_DEPOSITO", f);
    // The last column is the V_TA_DEPOSITO id, and each code nests under its prefix: 111 under 11,
    // under 1.
    for (const QVariantList& f : std::vector<QVariantList>{
             {"1", "Depósito Central", 1},  {"11", "Nave A", 1},          {"111", "Estantería A1", 1},
             {"112", "Estantería A2", 1},   {"12", "Nave B", 1},          {"121", "Cámara de frío", 1},
             {"2", "Depósito Neuquén", 2},  {"21", "Nave única", 2},      {"211", "Estantería N1", 2},
             {"3", "Depósito Trelew", 3},   {"31", "Planta baja", 3}})
        fila("MA_POSICIONES", f);
    // Each cash box names a plan account in its fourth column; only boxes 4 and 5 are flagged 1.
    for (const QVariantList& f : std::vector<QVariantList>{
             {1, "Caja mostrador Casa Central", 1, "110101", 0}, {2, "Caja Sucursal Neuquén", 2, "110102", 0},
             {3, "Caja Sucursal Trelew", 3, "110102", 0},        {4, "Caja chica Gerencia", 1, "110105", 1},
             {5, "Tesorería", 1, "110101", 1}})
        fila("V_TA_CAJAS", f);
}

void Generador::articulos() {
    Aleatorio rng(0xA271C0105ULL);
    const auto& productos = nombres::productos();
    // With the 40 catalog products this gives 40 + 20 * escala_ articles; indexes past the catalog
    // reuse its products in order.
    const int total = static_cast<int>(productos.size()) + 20 * escala_;
    // Multipliers of lists 2 to 8 over list 1, in hundredths.
    static const int listas[8] = {100, 115, 108, 120, 125, 118, 90, 105};
    for (int i = 0; i < total; ++i) {
        const auto& p = productos[static_cast<std::size_t>(i % static_cast<int>(productos.size()))];
        QString descripcion = p.descripcion;
        long long precio = p.precio;
        // Extra articles append a random brand and scale the price by 80 to 125 percent,
        // truncating. For example, 325000 * 80 / 100 = 260000.
        if (i >= static_cast<int>(productos.size())) {
            descripcion += ' ' + rng.elegir(nombres::marcas());
            precio = precio * rng.entre(80, 125) / 100;
        }
        // "A" plus i + 1 padded to five digits, so i = 0 is A00001. This is why V_MV_FALTANTES can
        // name A00003 and A00025, catalog entries 2 and 24.
        const QString id = QStringLiteral("A%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // The four stock levels of the lookup list, in turn.
        long long punto = 0, stock = 0;
        // Each case matches one of the Stk_Nivel descriptions in configuracionYUsuarios. Case 0
        // has no reorder point and some stock. Case 1 has stock above 20 and case 2 below it. The
        // default has stock equal to the point: 12 and 12, or, when i % 8 == 3, no point and no
        // stock.
        switch (i % 4) {
        case 0: punto = 0; stock = rng.entre(5, 80); break;
        case 1: punto = 20; stock = rng.entre(21, 150); break;
        case 2: punto = 20; stock = rng.entre(0, 19); break;
        default: punto = i % 8 == 3 ? 0 : 12; stock = punto; break;
        }
        // i = 12, 25, 38 and so on are suspended, and are left out of articulos_.
        const bool suspendido = i % 13 == 12;
        QVariantList f = {id, descripcion, p.familia, p.unidad};
        // Eight list prices by integer arithmetic: precio 325000 gives 325000, 373750, 351000,
        // 390000, 406250, 383500, 292500 and 341250.
        for (int l : listas) f << dinero(precio * l / 100);
        // The time is 09:00 plus (i * 97) % 28800 seconds, so it stays within eight hours; i = 1
        // gives 09:01:37. Every fifth article gets a fixed second timestamp, and the rest get
        // null.
        f << punto << stock << (suspendido ? 1 : 0)
          << QDateTime(kAlta.addDays(i % 90), QTime(9, 0).addSecs(i * 97 % 28800))
          << (i % 5 == 0 ? QVariant(QDateTime(QDate(2026, 2, 20), QTime(11, 30))) : nulo());
        // The article and its list-1 sale price share a destination, so both rows of each of the
        // first five articles carry the same mark.
        const Destino d = destinoMaestro(i);
        registro("V_MA_ARTICULOS", d, {}, 0, f);
        registro("V_MA_PRECIOS", d, {}, 0, {1, "V", id, dinero(precio), QDate(2026, 2, 1)});
        // The list-2 sale price (115%) and the list-1 "C" price (70%) always get sinEnviar.
        registro("V_MA_PRECIOS", sinEnviar, {}, 0, {2, "V", id, dinero(precio * 115 / 100), QDate(2026, 2, 1)});
        registro("V_MA_PRECIOS", sinEnviar, {}, 0, {1, "C", id, dinero(precio * 70 / 100), QDate(2026, 2, 1)});
        // Only active articles with a price are kept, so the flag stored here is always false.
        if (!suspendido && precio > 0) articulos_.push_back({id, descripcion, precio, suspendido});
    }
    // Both rows refer to data created in this file: the article ids above and the users of
    // TA_USUARIOS.
    fila("V_MV_FALTANTES", {1, QDateTime(QDate(2026, 3, 5), QTime(10, 12)), "A00003", "Mayonesa 475 g", "operador"});
    fila("V_MV_FALTANTES", {2, QDateTime(QDate(2026, 3, 10), QTime(16, 40)), "A00025", "Agua mineral sin gas 2 l", "admin"});
}

void Generador::personas() {
    for (const QVariantList& f : std::vector<QVariantList>{
             {1, "Walter Medina", "Refrigeración comercial", dinero(1250000)},
             {2, "Carlos Aguirre", "Equipos de frío y exhibidoras", dinero(1250000)},
             {3, "Sergio Luna", "Electricidad", dinero(1100000)},
             {4, "Mariela Ponce", "Balanzas y equipos de pesaje", dinero(1050000)}})
        fila("V_TA_TECNICOS", f);
    for (const QVariantList& f : std::vector<QVariantList>{
             {"M001", "Limpieza de condensador de heladera exhibidora", 90, 1.5},
             {"M002", "Control de gas refrigerante", 180, 1.0},
             {"M003", "Calibración de balanza", 365, 0.5},
             {"M004", "Revisión eléctrica de cámara de frío", 180, 2.0},
             {"M005", "Cambio de burletes de exhibidora", 365, 1.5},
             {"M006", "Service de dispenser de agua", 120, 0.5}})
        fila("V_MA_MANTENIMIENTOS", f);
}

void Generador::configuracionYUsuarios() {
    int i = 0;
    // The counter runs on across every key, so only the first five (EMPRESA through
    // UsaConsultaLike) carry transmission marks. Key names are read as Latin-1 and descriptions as
    // UTF-8.
    auto clave = [&](const char* c, const QVariant& valor, const QVariant& aux, const char* descripcion) {
        registro("TA_CONFIGURACION", destinoMaestro(i++), {}, 0,
                 {QString::fromLatin1(c), valor, aux, QString::fromUtf8(descripcion)});
    };
    clave("EMPRESA", "Distribuidora del Sur S.A.", "Casa Central", "Razón social de la empresa");
    clave("CUIT_EMPRESA", nombres::cuit(30, 71583962), nulo(), "CUIT de la empresa");
    clave("SUCURSAL_LOCAL", "1", "Casa Central - Bahía Blanca", "Sucursal de esta base de datos");
    clave("TopConsArt", "500", nulo(), "Cantidad máxima de filas que muestran las consultas");
    clave("UsaConsultaLike", "SI", nulo(), "Las búsquedas de las consultas encuentran el texto en cualquier parte");
    clave("MostrarStockenConsultas", "SI", nulo(), "Colorear los artículos de las consultas según su stock");
    // One colour key for each of the four stock cases set up in articulos; the value is an integer
    // in text, with the colour's name in aux.
    clave("Stk_Nivel1", "32768", "Verde", "Color de los artículos sin punto de pedido y con stock");
    clave("Stk_Nivel2", "16711680", "Azul", "Color de los artículos con stock sobre el punto de pedido");
    clave("Stk_Nivel3", "255", "Rojo", "Color de los artículos con stock bajo el punto de pedido");
    clave("Stk_Nivel4", "8421504", "Gris", "Color de los artículos sin stock o en el punto de pedido");
    static const char* const listas[8] = {"Mayorista", "Minorista", "Supermercados", "Almacenes",
                                          "Kioscos", "Gastronomía", "Empleados", "Especial"};
    // Writes NOM_PCLASE1 to NOM_PCLASE8, naming the eight price lists priced in articulos. The
    // temporary QByteArray lives to the end of the full expression, so constData() stays valid
    // while clave reads it.
    for (int l = 0; l < 8; ++l)
        clave(QStringLiteral("NOM_PCLASE%1").arg(l + 1).toLatin1().constData(), QString::fromUtf8(listas[l]), nulo(),
              "Nombre de la lista de precios");
    clave("EJERCICIO_ACTUAL", "2026", nulo(), "Ejercicio contable en curso");
    clave("DIAS_VENCIMIENTO_CC", "30", nulo(), "Días de vencimiento de la cuenta corriente");
    // Both the value and the auxiliary column are null, so the key exists with no value set.
    clave("LEYENDA_FACTURA", nulo(), nulo(), "Leyenda al pie de las facturas (sin definir)");

    fila("TA_USUARIOS", {"admin", "Administrador del sistema", "1", 1, QDate(2024, 1, 2)});
    fila("TA_USUARIOS", {"operador", "Operador de transmisiones", "0", 1, QDate(2025, 6, 16)});
    // Sessions refer to the two TA_USUARIOS rows above; the last two sessions have null in their
    // final column.
    fila("CONTROL_ACCESO", {1, "admin", "PC-CONTABLE-01", QDateTime(QDate(2026, 3, 2), QTime(7, 58, 41)), "02/03/26 18:32"});
    fila("CONTROL_ACCESO", {2, "operador", "PC-CONTABLE-02", QDateTime(QDate(2026, 3, 2), QTime(8, 3, 10)), "02/03/26 17:05"});
    fila("CONTROL_ACCESO", {3, "operador", "PC-CONTABLE-02", QDateTime(QDate(2026, 3, 12), QTime(8, 1, 55)), nulo()});
    fila("CONTROL_ACCESO", {4, "admin", "PC-CONTABLE-01", QDateTime(QDate(2026, 3, 13), QTime(9, 15)), nulo()});
}

}  // namespace demo
