// The documents of the company's day: sales and service invoices, receipts
// and purchase invoices, each with its lines, stock movements, actions,
// observations and accounting entry; and the entries received from branches.
#include "demo/Generador.h"

#include <QDateTime>

namespace demo {

// Turns whole cents into units: 123456 becomes 1234.56.
QVariant dinero(long long centavos) { return static_cast<double>(centavos) / 100.0; }

namespace {

// A null QVariant, used for columns that are left NULL.
QVariant nulo() { return QVariant(); }
// 21% of a cent amount, rounded half up: 1250 gives (26250 + 50) / 100 = 263.
long long iva21(long long neto) { return (neto * 21 + 50) / 100; }
// Year times 100 plus month, so months sort in order across years.
int mesOperativo(const QDate& f) { return f.year() * 100 + f.month(); }
// A random second from 9:00 up to 17:59:59 of that day.
QDateTime momento(const QDate& f, Aleatorio& rng) {
    return QDateTime(f, QTime(9, 0).addSecs(static_cast<int>(rng.entre(0, 9 * 3600 - 1))));
}
// Type, letter, a branch padded to 4 digits and a number padded to 8, e.g. "FC A 0001-00000042".
QString numeroCompleto(const QString& tc, const QString& letra, int sucursal, int numero) {
    return QStringLiteral("%1 %2 %3-%4").arg(tc, letra).arg(sucursal, 4, 10, QLatin1Char('0')).arg(numero, 8, 10, QLatin1Char('0'));
}

struct Tarea {
    int id;
    const char* descripcion;
};
// facturaServicio draws an index from 0 to 5, so that bound must follow this table's size.
const Tarea kTareas[] = {{1, "Limpieza de condensador de heladera exhibidora"},
                         {2, "Control de gas refrigerante"},
                         {3, "Calibración de balanza"},
                         {4, "Revisión eléctrica de cámara de frío"},
                         {5, "Cambio de burletes de exhibidora"},
                         {6, "Service de dispenser de agua"}};
// facturaCompra draws an index from 0 to 2 into this table.
const Tarea kTareasCompra[] = {{90, "Flete Bahía Blanca - Neuquén"}, {91, "Flete local"}, {92, "Descarga y estiba"}};

}  // namespace

// One counter per key, starting at 1 on first use. Keys that carry type, branch and letter give
// each series its own numbering.
int Generador::siguiente(const QString& contador) { return ++contadores_[contador]; }

void Generador::asiento(const Destino& d, const QString& cuenta, int secuencia, const QString& tc, int sucursal,
                        int numero, const QString& letra, int numeroAsiento, const QDate& fecha, const QString& detalle,
                        long long debe, long long haber, int recepcion) {
    // The debit is passed as registro's amount, so credit lines pass 0 there. The detail is cut to
    // 100 characters.
    registro("MV_ASIENTOS", d, tc, debe,
             {cuenta, secuencia, tc, sucursal, numero, letra, numeroAsiento, mesOperativo(fecha), fecha,
              detalle.left(100), dinero(debe), dinero(haber), recepcion});
}

// Returns the number of rows written. A drawn article already on the invoice is skipped, so even
// `completo` can end up with fewer than 3 lines.
int Generador::facturaVenta(const Destino& d, const QDate& fecha, Aleatorio& rng, bool completo) {
    const Cliente c = rng.elegir(clientes_);
    const QString tc = QStringLiteral("FC");
    const int id = siguiente(QStringLiteral("id:FC"));
    const int numero = siguiente(QStringLiteral("nro:FC:1:") + c.letra);
    const int lineas = completo ? 3 : static_cast<int>(rng.entre(1, 4));
    struct Linea {
        Articulo a;
        long long cantidad;  // hundredths
        long long importe;
    };
    std::vector<Linea> ls;
    long long neto = 0;
    for (int i = 0; i < lineas; ++i) {
        Articulo a = rng.elegir(articulos_);
        // one line per article
        bool repetido = false;
        for (const Linea& l : ls) repetido = repetido || l.a.id == a.id;
        if (repetido) continue;
        // Quantity in hundredths: 15% of the time half units from 0.5 to 20, otherwise whole units
        // from 1 to 24. A price of 1000 cents times 250 (2.5 units) / 100 gives 2500.
        const long long cantidad = rng.probable(15) ? rng.entre(1, 40) * 50 : rng.entre(1, 24) * 100;
        const long long importe = a.precio * cantidad / 100;
        ls.push_back({a, cantidad, importe});
        neto += importe;
    }
    const long long iva = iva21(neto);
    const long long total = neto + iva;
    int n = 0;
    registro("V_MV_CPTE", d, tc, total,
             {tc, id, 0, fecha, c.letra, 1, numero, c.codigo, c.razon, c.vendedor, c.condicion, dinero(neto), dinero(iva),
              dinero(total)});
    ++n;
    int secuencia = 0;
    for (const Linea& l : ls) {
        ++secuencia;
        registro("V_MV_CPTEINSUMOS", d, tc, l.importe,
                 {tc, id, 0, l.a.id, secuencia, l.a.descripcion, dinero(l.cantidad), dinero(l.a.precio), dinero(l.importe)});
        // A sale takes stock out, hence the negative quantity.
        registro("V_MV_STOCK", d, tc, 0, {tc, id, 0, secuencia, l.a.id, 1, fecha, dinero(-l.cantidad)});
        n += 2;
    }
    registro("V_MV_CPTEACCIONES", d, tc, 0, {tc, id, 0, "ALTA", momento(fecha, rng), "operador", nulo()});
    ++n;
    if (completo || rng.probable(30)) {
        registro("V_MV_CPTE_OBSERV", d, tc, 0, {tc, id, 0, 1, "Entregar por la mañana. Llamar antes al cliente."});
        ++n;
    }
    // One entry number covers three lines: the client is debited the total, and sales and VAT are
    // credited neto and iva. Since total = neto + iva, the entry balances.
    const int na = siguiente(QStringLiteral("asiento"));
    const QString detalle = numeroCompleto(tc, c.letra, 1, numero) + ' ' + c.razon;
    asiento(d, c.codigo, 1, tc, 1, numero, c.letra, na, fecha, detalle, total, 0);
    asiento(d, QStringLiteral("410101"), 2, tc, 1, numero, c.letra, na, fecha, detalle, 0, neto);
    asiento(d, QStringLiteral("210201"), 3, tc, 1, numero, c.letra, na, fecha, detalle, 0, iva);
    // The cost centre follows the seller's parity: odd gives "211", even "212".
    registro("MV_ASIENTOSCCOSTO", d, tc, neto,
             {siguiente(QStringLiteral("id:ccosto")), "410101", tc, 1, numero, c.letra, 2,
              c.vendedor % 2 ? "211" : "212", fecha, dinero(neto)});
    n += 4;
    // recibo pays these in the order they were added.
    pendientes_.push_back({tc, id, c.codigo, c.razon, total});
    return n;
}

// Hours come in halves, 0.5 to 4, at 1,250,000 cents an hour: 150 hundredths gives 1,875,000.
// Unlike articles, a task may repeat.
int Generador::facturaServicio(const Destino& d, const QDate& fecha, Aleatorio& rng) {
    const Cliente c = rng.elegir(clientes_);
    const QString tc = QStringLiteral("FS");
    const int id = siguiente(QStringLiteral("id:FS"));
    const int numero = siguiente(QStringLiteral("nro:FS:1:") + c.letra);
    const int tareas = static_cast<int>(rng.entre(1, 3));
    const long long valorHora = 1250000;
    struct Linea {
        Tarea t;
        int tecnico;
        long long horas;  // hundredths
        long long importe;
    };
    std::vector<Linea> ls;
    long long neto = 0;
    for (int i = 0; i < tareas; ++i) {
        const Tarea& t = kTareas[rng.entre(0, 5)];
        const long long horas = rng.entre(1, 8) * 50;
        ls.push_back({t, static_cast<int>(rng.entre(1, 4)), horas, valorHora * horas / 100});
        neto += ls.back().importe;
    }
    const long long iva = iva21(neto);
    const long long total = neto + iva;
    registro("V_MV_CPTE", d, tc, total,
             {tc, id, 0, fecha, c.letra, 1, numero, c.codigo, c.razon, c.vendedor, c.condicion, dinero(neto), dinero(iva),
              dinero(total)});
    int n = 1, secuencia = 0;
    for (const Linea& l : ls) {
        ++secuencia;
        registro("V_MV_CPTETAREAS", d, tc, l.importe,
                 {tc, id, 0, l.t.id, secuencia, QString::fromUtf8(l.t.descripcion), l.tecnico, dinero(l.horas),
                  dinero(l.importe)});
        ++n;
    }
    registro("V_MV_CPTEACCIONES", d, tc, 0, {tc, id, 0, "ALTA", momento(fecha, rng), "operador", nulo()});
    const int na = siguiente(QStringLiteral("asiento"));
    const QString detalle = numeroCompleto(tc, c.letra, 1, numero) + ' ' + c.razon;
    asiento(d, c.codigo, 1, tc, 1, numero, c.letra, na, fecha, detalle, total, 0);
    asiento(d, QStringLiteral("410102"), 2, tc, 1, numero, c.letra, na, fecha, detalle, 0, neto);
    asiento(d, QStringLiteral("210201"), 3, tc, 1, numero, c.letra, na, fecha, detalle, 0, iva);
    registro("MV_ASIENTOSCCOSTO", d, tc, neto,
             {siguiente(QStringLiteral("id:ccosto")), "410102", tc, 1, numero, c.letra, 2, "22", fecha, dinero(neto)});
    // Counts the action row, the three entry lines and the cost-centre row.
    n += 5;
    pendientes_.push_back({tc, id, c.codigo, c.razon, total});
    return n;
}

// Pays the oldest pending invoice. When none is pending it makes up an amount for a random client,
// with id 0, so no MV_APLICACION row is written.
int Generador::recibo(const Destino& d, const QDate& fecha, Aleatorio& rng) {
    FacturaPendiente f;
    if (!pendientes_.empty()) {
        f = pendientes_.front();
        pendientes_.pop_front();
    } else {
        const Cliente& c = rng.elegir(clientes_);
        f = {QString(), 0, c.codigo, c.razon, rng.entre(20000, 400000) * 100};
    }
    const QString tc = QStringLiteral("RC");
    const QString letra = QStringLiteral("X");
    const int id = siguiente(QStringLiteral("id:RC"));
    const int numero = siguiente(QStringLiteral("nro:RC:1:X"));
    registro("V_MV_CPTE", d, tc, f.total,
             {tc, id, 0, fecha, letra, 1, numero, f.cuenta, f.razon, nulo(), 1, dinero(f.total), 0, dinero(f.total)});
    int n = 1;
    // Means of payment: a withholding now and then, a cheque for large sums, cash for the rest.
    struct Medio {
        QString cuenta;
        QString detalle;
        long long importe;
    };
    std::vector<Medio> medios;
    // The means add up exactly to the total. For 10,000,000 cents: a 200,000 withholding, then a
    // 60% cheque of the remaining 9,800,000 (5,880,000), and 3,920,000 in cash.
    long long resto = f.total;
    if (rng.probable(25)) {
        const long long retencion = f.total * 2 / 100;
        medios.push_back({"110303", "Retención Ingresos Brutos", retencion});
        resto -= retencion;
    }
    if (resto > 5000000) {
        const long long cheque = resto * rng.entre(50, 90) / 100;
        medios.push_back({"110202", QStringLiteral("Cheque Banco Patagonia N° %1").arg(rng.entre(40000000, 49999999)), cheque});
        resto -= cheque;
    }
    medios.push_back({"110101", "Efectivo", resto});
    const int na = siguiente(QStringLiteral("asiento"));
    const QString detalle = numeroCompleto(tc, letra, 1, numero) + ' ' + f.razon;
    int secuencia = 0;
    for (const Medio& m : medios) {
        registro("V_MV_CPTETERCEROS", d, tc, m.importe, {tc, id, 0, m.cuenta, m.detalle, dinero(m.importe)});
        asiento(d, m.cuenta, ++secuencia, tc, 1, numero, letra, na, fecha, detalle, m.importe, 0);
        n += 2;
    }
    // Crediting the client the full total balances the debits written in the loop.
    asiento(d, f.cuenta, ++secuencia, tc, 1, numero, letra, na, fecha, detalle, 0, f.total);
    registro("V_MV_CPTEACCIONES", d, tc, 0, {tc, id, 0, "ALTA", momento(fecha, rng), "operador", nulo()});
    n += 2;
    if (f.id != 0) {
        // The application keeps the number of the transmission that sent it
        // even when that transmission is annulled; only the auxiliary row goes.
        const int aplicacion = siguiente(QStringLiteral("id:aplicacion"));
        // Gets a Destino made from d.lote in both places instead of `d`. The AUX row is written
        // only when d.marca is not 0.
        registro("MV_APLICACION", Destino{d.lote, d.lote}, tc, f.total,
                 {aplicacion, tc, id, f.tc, f.id, fecha, dinero(f.total)});
        if (d.marca != 0) fila(QStringLiteral("AUX_MV_APLICACION_TR"), {d.marca, aplicacion});
        ++n;
    }
    return n;
}

// The provider's number and branch are random, not drawn from a counter. Cost is 70% of the
// article's price.
int Generador::facturaCompra(const Destino& d, const QDate& fecha, Aleatorio& rng, bool completo) {
    const Proveedor p = rng.elegir(proveedores_);
    const QString tc = QStringLiteral("FP");
    const QString letra = QStringLiteral("A");
    const int id = siguiente(QStringLiteral("id:FP"));
    const int sucursal = static_cast<int>(rng.entre(1, 5));
    const int numero = static_cast<int>(rng.entre(1000, 99999));
    const int lineas = completo ? 2 : static_cast<int>(rng.entre(1, 3));
    struct Linea {
        Articulo a;
        long long cantidad;
        long long costo;
        long long importe;
    };
    std::vector<Linea> ls;
    long long neto = 0;
    for (int i = 0; i < lineas; ++i) {
        Articulo a = rng.elegir(articulos_);
        bool repetido = false;
        for (const Linea& l : ls) repetido = repetido || l.a.id == a.id;
        if (repetido) continue;
        const long long cantidad = rng.probable(30) ? rng.entre(2, 80) * 50 : rng.entre(1, 40) * 100;
        const long long costo = a.precio * 70 / 100;
        ls.push_back({a, cantidad, costo, costo * cantidad / 100});
        neto += ls.back().importe;
    }
    const bool conFlete = completo || rng.probable(30);
    // The freight is drawn even when it will not be used, so the random sequence after this point
    // is the same whether or not conFlete holds.
    const Tarea& flete = kTareasCompra[rng.entre(0, 2)];
    const long long horasFlete = rng.entre(2, 12) * 25;
    const long long importeFlete = 900000 * horasFlete / 100;
    if (conFlete) neto += importeFlete;
    const long long iva = iva21(neto);
    const long long total = neto + iva;
    registro("C_MV_CPTE", d, tc, total,
             {tc, id, p.codigo, fecha, letra, sucursal, numero, p.razon, 1, dinero(neto), dinero(iva), dinero(total)});
    int n = 1, secuencia = 0;
    for (const Linea& l : ls) {
        registro("C_MV_CPTEINSUMOS", d, tc, l.importe,
                 {tc, id, p.codigo, l.a.id, dinero(l.cantidad), l.a.descripcion, dinero(l.costo), dinero(l.importe)});
        registro("V_MV_STOCK", d, tc, 0, {tc, id, 0, ++secuencia, l.a.id, 1, fecha, dinero(l.cantidad)});
        n += 2;
    }
    if (conFlete) {
        registro("C_MV_CPTETAREAS", d, tc, importeFlete,
                 {tc, id, p.codigo, flete.id, dinero(horasFlete), QString::fromUtf8(flete.descripcion), dinero(importeFlete)});
        ++n;
    }
    if (completo || rng.probable(25)) {
        registro("C_MV_CPTE_OBSERV", d, tc, 0, {tc, id, p.codigo, "ENTREGA", "Mercadería recibida en Depósito Central."});
        ++n;
    }
    const int na = siguiente(QStringLiteral("asiento"));
    const QString detalle = numeroCompleto(tc, letra, sucursal, numero) + ' ' + p.razon;
    // The entry lines carry branch 1 and the internal id, while the detail text shows the
    // provider's branch and number.
    asiento(d, QStringLiteral("110401"), 1, tc, 1, id, letra, na, fecha, detalle, neto, 0);
    asiento(d, QStringLiteral("110301"), 2, tc, 1, id, letra, na, fecha, detalle, iva, 0);
    asiento(d, p.codigo, 3, tc, 1, id, letra, na, fecha, detalle, 0, total);
    return n + 3;
}

int Generador::asientoSueldos(const Destino& d, const QDate& fecha, Aleatorio& rng) {
    const QString tc = QStringLiteral("AS");
    const QString letra = QStringLiteral("X");
    const int numero = siguiente(QStringLiteral("nro:AS:1:X"));
    const int na = siguiente(QStringLiteral("asiento"));
    // 180 to 260 times 10,000,000 cents. Charges are 24% of that amount.
    const long long sueldos = rng.entre(180, 260) * 10000000LL;
    const long long cargas = sueldos * 24 / 100;
    // The detail names the month before the entry's date.
    const QString detalle = QStringLiteral("Sueldos y cargas sociales de %1").arg(fecha.addMonths(-1).toString(QStringLiteral("MM/yyyy")));
    asiento(d, QStringLiteral("520101"), 1, tc, 1, numero, letra, na, fecha, detalle, sueldos, 0);
    asiento(d, QStringLiteral("520102"), 2, tc, 1, numero, letra, na, fecha, detalle, cargas, 0);
    asiento(d, QStringLiteral("210301"), 3, tc, 1, numero, letra, na, fecha, detalle, 0, sueldos);
    asiento(d, QStringLiteral("210302"), 4, tc, 1, numero, letra, na, fecha, detalle, 0, cargas);
    // Salaries split among the cost centres.
    static const char* const centros[] = {"11", "21", "31", "32"};
    long long repartido = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three centres get 20%, 25% and 30%, and the last gets what is left. For
        // 2,000,000,000 that is 400M, 500M, 600M and 500M.
        const long long parte = i == 3 ? sueldos - repartido : sueldos * (20 + 5 * i) / 100;
        repartido += parte;
        registro("MV_ASIENTOSCCOSTO", d, tc, parte,
                 {siguiente(QStringLiteral("id:ccosto")), "520101", tc, 1, numero, letra, 1, centros[i], fecha, dinero(parte)});
    }
    // Four entry lines and four cost-centre rows.
    return 8;
}

int Generador::documentosDelDia(const Destino& d, const QDate& fecha, int cantidad, Aleatorio& rng) {
    int n = 0;
    for (int k = 0; k < cantidad; ++k) {
        // A cycle of seven documents: three sales, two receipts, one purchase and one service.
        // Receipts come after sales, so they usually find a pending invoice.
        switch (k % 7) {
        case 0: n += facturaVenta(d, fecha, rng, true); break;
        case 1: n += facturaVenta(d, fecha, rng, false); break;
        case 2: n += recibo(d, fecha, rng); break;
        case 3: n += facturaCompra(d, fecha, rng, true); break;
        case 4: n += facturaServicio(d, fecha, rng); break;
        case 5: n += facturaVenta(d, fecha, rng, false); break;
        default: n += recibo(d, fecha, rng); break;
        }
    }
    return n;
}

// Writes one two-line entry per part, with sinEnviar and the reception number. When `pares` is 0
// nothing is written.
void Generador::asientosRecibidos(int recepcion, int sucursal, const QString& tc, const QDate& fecha, int pares,
                                  long long centavos, Aleatorio& rng) {
    // Split the total into `pares` parts of random weight.
    std::vector<long long> pesos;
    long long suma = 0;
    // emplace_back returns the new element, so the sum builds up as the weights are drawn.
    for (int i = 0; i < pares; ++i) suma += pesos.emplace_back(rng.entre(1, 9));
    long long asignado = 0;
    for (int i = 0; i < pares; ++i) {
        // Rounding down leaves a remainder that the last part absorbs. For 1000 with weights 2, 3
        // and 5: 200, 300, then 1000 - 500 = 500.
        const long long parte = i + 1 == pares ? centavos - asignado : centavos * pesos[static_cast<std::size_t>(i)] / suma;
        asignado += parte;
        const Cliente& c = rng.elegir(clientes_);
        const QString letra = tc == QLatin1String("RC") ? QStringLiteral("X") : c.letra;
        const int numero = siguiente(QStringLiteral("nro:%1:%2:%3").arg(tc).arg(sucursal).arg(letra));
        const int na = siguiente(QStringLiteral("asiento"));
        const QString detalle = numeroCompleto(tc, letra, sucursal, numero) + ' ' + c.razon;
        // A receipt uses letter X and debits 110102. Any other type debits the client and credits
        // 410101.
        const bool cobro = tc == QLatin1String("RC");
        asiento(sinEnviar, cobro ? QStringLiteral("110102") : c.codigo, 1, tc, sucursal, numero, letra, na, fecha, detalle,
                parte, 0, recepcion);
        asiento(sinEnviar, cobro ? c.codigo : QStringLiteral("410101"), 2, tc, sucursal, numero, letra, na, fecha,
                detalle, 0, parte, recepcion);
    }
}

}  // namespace demo
