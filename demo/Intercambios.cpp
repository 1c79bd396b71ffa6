// The exchanges of MV_TRANSMISIONES: a fixed set whose codes, kinds and dates
// never change (tests rely on them; demo/README.md lists them), then the
// routine exchanges whose number grows with the scale.
#include "demo/Generador.h"

#include <algorithm>

namespace demo {

QVariant dinero(long long centavos);  // Documentos.cpp

namespace {

const QString kMarta = QStringLiteral("Marta González");
const QString kHector = QStringLiteral("Héctor Pereyra");
const QString kLucas = QStringLiteral("Lucas Fernández");
const QString kAna = QStringLiteral("Ana Sánchez");

// The function always steps back at least one day, then keeps going while dayOfWeek is 6 or 7, so
// a Monday gives the previous Friday.
QDate habilAnterior(QDate f) {
    do f = f.addDays(-1);
    while (f.dayOfWeek() > 5);
    return f;
}
// This mirrors habilAnterior going forward, so a Friday gives the following Monday.
QDate habilSiguiente(QDate f) {
    do f = f.addDays(1);
    while (f.dayOfWeek() > 5);
    return f;
}
QString nombreSucursal(int sucursal) {
    // Any branch number other than 2 gets the second name.
    return sucursal == 2 ? QStringLiteral("Sucursal Neuquén") : QStringLiteral("Sucursal Trelew");
}

// Only the sending side and anulado 0 are filled here. The counts, the log and the receiver stay
// NULL or empty until transmision, retransmision, maestrosEnviados or recepcion sets them.
Intercambio enviado(const char* tipo, int codigo, QDate fecha, const char* hora, const QString& responsable) {
    Intercambio i;
    i.tipo = QString::fromLatin1(tipo);
    i.codigo = codigo;
    i.fecha = fecha;
    i.hora = QString::fromLatin1(hora);
    i.responsableEnvio = responsable;
    i.anulado = 0;
    return i;
}
// The person is moved to the receiving side, and the sender is left NULL.
Intercambio recibido(const char* tipo, int codigo, QDate fecha, const char* hora, const QString& responsable) {
    Intercambio i = enviado(tipo, codigo, fecha, hora, QString());
    i.responsableEnvio = QVariant();
    i.responsableRecepcion = responsable;
    return i;
}

// The six log rows of a branch's ordinary transmission, as the reception
// writes them when everything arrived as reported.
void envioSucursal(std::vector<LineaRecepcion>& v, int nro, const QDate& fecha, Aleatorio& rng) {
    // Each entry is counted as two records, and the reported count and amount equal the received
    // ones, so the lines match unless a caller edits them. For example, 2 invoices with draws of
    // 5000 and 37 give totalFc = 2*5000*100+37 = 1000037. The supplies line then takes
    // 1000037*100/121 = 826476 by integer division.
    const long long facturas = rng.entre(1, 3), cobros = rng.entre(1, 2);
    const long long totalFc = facturas * rng.entre(3000, 90000) * 100 + rng.entre(0, 99);
    const long long totalRc = cobros * rng.entre(2000, 60000) * 100;
    const long long lineas = facturas + rng.entre(0, 4);
    auto linea = [&](const char* tabla, const char* tc, long long registros, long long centavos) {
        v.push_back({nro, QString::fromLatin1(tabla), QString::fromLatin1(tc), fecha, registros, centavos, registros,
                     dinero(centavos)});
    };
    linea("MV_ASIENTOS", "FC", 2 * facturas, totalFc);
    linea("MV_ASIENTOS", "RC", 2 * cobros, totalRc);
    linea("V_MV_CPTE", "FC", facturas, totalFc);
    linea("V_MV_CPTE", "RC", cobros, totalRc);
    linea("V_MV_CPTEINSUMOS", "FC", lineas, totalFc * 100 / 121);
    linea("V_MV_STOCK", "FC", lineas, 0);
}

}  // namespace

// The documents are dated the previous business day, and the loop cycles through seven document
// writers until their records reach registrosMinimos. With 0 the loop never runs, so only records
// already tagged with d.lote reach the log. The count goes into registrosEnviados unless
// sinTotales is set, and the default log text is used only when the caller gave none.
void Generador::transmision(const Intercambio& base, const Destino& d, int registrosMinimos, Aleatorio& rng) {
    const QDate dia = habilAnterior(base.fecha);
    int hechos = 0;
    for (int k = 0; hechos < registrosMinimos; ++k) {
        switch (k % 7) {
        case 0: hechos += facturaVenta(d, dia, rng, true); break;
        case 1: hechos += recibo(d, dia, rng); break;
        case 2: hechos += facturaCompra(d, dia, rng, true); break;
        case 3: hechos += facturaServicio(d, dia, rng); break;
        case 4: hechos += facturaVenta(d, dia, rng, false); break;
        case 5: hechos += recibo(d, dia, rng); break;
        default: hechos += facturaCompra(d, dia, rng, false); break;
        }
    }
    Intercambio i = base;
    // The log is read from d.lote. For an annulled transmission, this keeps its records in the log
    // even though their marca is 0.
    const long long total = escribirLogTransmision(i.codigo, d.lote, i.fecha);
    if (!i.sinTotales) i.registrosEnviados = total;
    if (i.log.isEmpty())
        i.log = QStringLiteral("Envío a Casa Matriz de las novedades contables del %1: %2 registros.")
                    .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(total);
    escribirIntercambio(i);
}

void Generador::retransmision(Intercambio i, int original) {
    // The original's tally is reused unchanged under the new number. registrosEnviados is always
    // filled here, whatever sinTotales says.
    const long long total = escribirLogTransmision(i.codigo, original, i.fecha);
    i.registrosEnviados = total;
    i.log = QStringLiteral("Reenvío de la transmisión %1: %2 registros.").arg(original).arg(total);
    escribirIntercambio(i);
}

void Generador::maestrosEnviados(Intercambio i) {
    // The lote is the exchange's own code, so the log holds the records registered under that
    // number. The total goes into registrosRecibidos, not registrosEnviados.
    const long long total = escribirLogTransmision(i.codigo, i.codigo, i.fecha);
    if (!i.sinTotales) i.registrosRecibidos = total;
    i.log = QStringLiteral("Envío de tablas maestras: %1 registros.").arg(total);
    escribirIntercambio(i);
}

void Generador::recepcion(Intercambio i, int sucursal, const std::vector<LineaRecepcion>& lineas, Aleatorio& rng) {
    const long long total = escribirLogRecepcion(i.codigo, lineas);
    if (!i.sinTotales) i.registrosRecibidos = total;
    // Every MV_ASIENTOS line becomes registros/2 two-line entries, so 4 records give 2 entries.
    // Entries are skipped only when anulado is 1; a NULL anulado converts to 0, so its entries are
    // still written.
    if (i.anulado.toInt() != 1) {
        for (const LineaRecepcion& l : lineas)
            if (l.tabla == QLatin1String("MV_ASIENTOS"))
                asientosRecibidos(i.codigo, sucursal, l.tc, l.fecha, static_cast<int>(l.registros / 2), l.centavos, rng);
    }
    // The log text takes its numbers from the first and last lines. When they are equal, including
    // the 0 and 0 of an empty list, the single-transmission wording is used.
    const int primero = lineas.empty() ? 0 : lineas.front().nro;
    const int ultimo = lineas.empty() ? 0 : lineas.back().nro;
    i.log = primero == ultimo
                ? QStringLiteral("Recepción de la transmisión %1 de %2: %3 registros.")
                      .arg(primero)
                      .arg(nombreSucursal(sucursal))
                      .arg(total)
                : QStringLiteral("Recepción de las transmisiones %1 a %2 de %3: %4 registros.")
                      .arg(primero)
                      .arg(ultimo)
                      .arg(nombreSucursal(sucursal))
                      .arg(total);
    escribirIntercambio(i);
}

void Generador::intercambiosFijos() {
    // Each block gets a generator seeded from its own code, so what one block draws does not shift
    // the numbers of the next.
    auto rng = [](int codigo) { return Aleatorio(0xD15781B0ULL * 31 + static_cast<unsigned>(codigo)); };
    auto d = [](int y, int m, int dd) { return QDate(y, m, dd); };

    {   // An ordinary transmission.
        Aleatorio r = rng(1001);
        transmision(enviado("T", 1001, d(2026, 3, 2), "08:15:00", kMarta), enviadoPor(1001), 40, r);
    }
    {   // A reception where everything matches.
        Aleatorio r = rng(5001);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 2001, d(2026, 2, 27), r);
        recepcion(recibido("E", 5001, d(2026, 3, 2), "10:40:00", kLucas), 2, v, r);
    }
    maestrosEnviados(recibido("M", 1002, d(2026, 3, 2), "18:05:00", kMarta));
    {   // The largest transmission: a record in every table it can carry.
        Aleatorio r = rng(1003);
        // The payroll carries 1003's destination and shares the day the transmission's documents
        // are dated, so it is counted in 1003's log.
        asientoSueldos(enviadoPor(1003), d(2026, 3, 2), r);
        // The record minimum grows with the scale: 75 records at scale 1.
        transmision(enviado("T", 1003, d(2026, 3, 3), "08:20:00", kMarta), enviadoPor(1003), 100 * escala_ - 25, r);
    }
    {   // Received records differ from the reported ones in one table only.
        Aleatorio r = rng(5002);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 3001, d(2026, 3, 2), r);
        // The line is inserted at index 4, between the V_MV_CPTE receipts line and the supplies
        // line. It has 11 records received against 12 reported.
        v.insert(v.begin() + 4, LineaRecepcion{3001, "V_MV_CPTE_OBSERV", "FC", d(2026, 3, 2), 11, 0, 12, dinero(0)});
        recepcion(recibido("E", 5002, d(2026, 3, 3), "11:05:00", kLucas), 3, v, r);
    }
    retransmision(enviado("R", 1004, d(2026, 3, 3), "17:45", kHector), 1003);
    {   // Annulled: its records are back at 0, its log stays.
        Aleatorio r = rng(1005);
        Intercambio i = enviado("T", 1005, d(2026, 3, 4), "08:10:00", kMarta);
        i.anulado = 1;
        transmision(i, anuladoDe(1005), 30, r);
    }
    {   // Only the amounts differ, in one table.
        Aleatorio r = rng(5003);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 2002, d(2026, 3, 3), r);
        // The received entries line differs from the reported amount by 27000 centavos. The
        // entries written for it add up to the received figure, because recepcion uses l.centavos.
        v[0].centavos = 1825040;
        v[0].importeEnviado = dinero(1852040);
        recepcion(recibido("E", 5003, d(2026, 3, 4), "12:30:00", kAna), 2, v, r);
    }
    {   // Counts and responsible left NULL.
        Aleatorio r = rng(1006);
        Intercambio i = enviado("T", 1006, d(2026, 3, 5), "08:30:00", QString());
        i.responsableEnvio = QVariant();
        i.anulado = QVariant();
        // The log rows are still written, but registrosEnviados stays NULL.
        i.sinTotales = true;
        transmision(i, enviadoPor(1006), 30, r);
    }
    {   // The same amount written two ways: 10 received, "10,00" reported.
        Aleatorio r = rng(5004);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 3002, d(2026, 3, 4), r);
        v.push_back({3002, "V_MV_CPTETERCEROS", "RC", d(2026, 3, 4), 1, 1000, 1, QStringLiteral("10,00")});
        recepcion(recibido("E", 5004, d(2026, 3, 5), "15:20", kLucas), 3, v, r);
    }
    {   // A reception of many transmissions: more log rows than a page of the
        // grid; the only difference sits in row 120, past the first page.
        Aleatorio r = rng(5005);
        std::vector<LineaRecepcion> v;
        QDate f = d(2026, 1, 5);
        // Each transmission adds six lines, so scale 1 gives 150 rows. Dates move through business
        // days and go back to the starting day once they reach the cut-off.
        for (int t = 0; t < 25 * escala_; ++t) {
            envioSucursal(v, 2101 + t, f, r);
            f = habilSiguiente(f);
            if (f >= d(2026, 3, 6)) f = d(2026, 1, 5);
        }
        // Index 119 is the sixth line, V_MV_STOCK, of the twentieth transmission.
        v[119].registrosEnviados = v[119].registros + 1;
        recepcion(recibido("E", 5005, d(2026, 3, 6), "09:00:00", kAna), 2, v, r);
    }
    {
        Intercambio i = recibido("M", 1007, d(2026, 3, 6), "18:30:00", QString());
        i.responsableRecepcion = QVariant();
        i.sinTotales = true;
        maestrosEnviados(i);
    }
    {   // Sends applications of receipts (AUX_MV_APLICACION_TR).
        Aleatorio r = rng(1008);
        transmision(enviado("T", 1008, d(2026, 3, 9), "08:05:00", kHector), enviadoPor(1008), 40, r);
    }
    {
        Intercambio i = enviado("R", 1009, d(2026, 3, 9), "16:00:00", kHector);
        i.anulado = 1;
        retransmision(i, 1008);
    }
    {   // Nothing to send: a transmission whose number is in no table.
        Aleatorio r = rng(1010);
        Intercambio i = enviado("T", 1010, d(2026, 3, 10), "08:00:00", kMarta);
        i.log = QStringLiteral("Sin novedades para enviar.");
        // With a minimum of 0, no documents are written and nothing is tagged 1010. The log
        // therefore has no rows, and registrosEnviados is 0.
        transmision(i, enviadoPor(1010), 0, r);
    }
    {
        Aleatorio r = rng(5006);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 3003, d(2026, 3, 9), r);
        Intercambio i = recibido("E", 5006, d(2026, 3, 10), "10:00:00", kLucas);
        i.anulado = 1;
        // The log rows are written, but no entries are, because anulado is 1.
        recepcion(i, 3, v, r);
    }
    {
        Aleatorio r = rng(1011);
        transmision(enviado("T", 1011, d(2026, 3, 11), "08:00:00", kMarta), enviadoPor(1011), 30, r);
    }
    {
        Aleatorio r = rng(5007);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 2004, d(2026, 3, 10), r);
        Intercambio i = recibido("E", 5007, d(2026, 3, 11), "11:30:00", QString());
        i.responsableRecepcion = QVariant();
        i.sinTotales = true;
        recepcion(i, 2, v, r);
    }
    {   // A transmission and a reception at the same date and time.
        Aleatorio r = rng(1012);
        transmision(enviado("T", 1012, d(2026, 3, 12), "08:00:00", kAna), enviadoPor(1012), 30, r);
        Aleatorio r2 = rng(5008);
        std::vector<LineaRecepcion> v;
        envioSucursal(v, 3004, d(2026, 3, 11), r2);
        recepcion(recibido("E", 5008, d(2026, 3, 12), "08:00:00", kLucas), 3, v, r2);
    }
    maestrosEnviados(recibido("M", 1013, d(2026, 3, 13), "18:00:00", kMarta));
}

void Generador::intercambiosEnVolumen() {
    // Routine exchanges, four transmissions for every five receptions, over
    // the business days from 16 March to 30 June: as many as bring the log
    // to about 1,000 rows per unit of scale (they write some 14 rows each).
    std::vector<QDate> dias;
    for (QDate f(2026, 3, 16); f <= QDate(2026, 6, 30); f = f.addDays(1))
        if (f.dayOfWeek() <= 5) dias.push_back(f);
    // The number of exchanges is whatever remains of 1000 log rows per unit of scale, divided by
    // 14 and never below 0. For example, if 400 rows were already written at scale 1, there are
    // (1000-400)/14 = 42 exchanges.
    const long long total = std::max(0LL, (1000LL * escala_ - filasLog_) / 14);
    const long long nDias = static_cast<long long>(dias.size());
    Aleatorio rng(0xB0B0CA7ULL);
    int transmisiones = 0, recepciones = 0;
    int envios[4] = {0, 0, 0, 0};
    for (long long dia = 0; dia < nDias; ++dia) {
        // Splitting by the floors of total*dia/nDias makes the daily counts add up to exactly
        // total. With 42 exchanges over 77 days, each day gets 0 or 1.
        const long long desde = total * dia / nDias, hasta = total * (dia + 1) / nDias;
        const long long cantidad = hasta - desde;
        const QDate fecha = dias[static_cast<std::size_t>(dia)];
        // The ten hours from 08:00 are cut into one slot per exchange, with 4 exchanges giving
        // 9000 s each. A random second within each slot keeps the times rising through the day.
        // max(1) guards the division when a day has no exchanges.
        const long long turno = 10 * 3600 / std::max(1LL, cantidad);  // seconds of the working day per exchange
        for (long long j = 0; j < cantidad; ++j) {
            const long long i = desde + j;
            const int segundos = static_cast<int>(8 * 3600 + j * turno + rng.entre(0, turno - 1));
            const QByteArray hora = QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss")).toLatin1();
            // Residues 0, 2, 4 and 6 of 9 are transmissions and the other five are receptions,
            // which gives four transmissions for every five receptions.
            const int resto = static_cast<int>(i % 9);
            if (resto == 0 || resto == 2 || resto == 4 || resto == 6) {
                const int codigo = 10001 + transmisiones++;
                transmision(enviado("T", codigo, fecha, hora.constData(), codigo % 3 ? kMarta : kAna),
                            enviadoPor(codigo), 20, rng);
            } else {
                const int codigo = 500001 + recepciones++;
                // Odd reception codes come from branch 2 and even codes from branch 3. envios
                // keeps a separate counter at each of those two indices.
                const int sucursal = codigo % 2 ? 2 : 3;
                std::vector<LineaRecepcion> v;
                const int cuantos = static_cast<int>(rng.entre(2, 3));
                QDate f = habilAnterior(fecha);
                for (int k = 0; k < cuantos; ++k) {
                    // Sender numbers are the branch times 1000000 plus that branch's counter, so
                    // branch 3's second one is 3000002. Within one reception the numbers rise
                    // while the dates step back one business day each.
                    envioSucursal(v, sucursal * 1000000 + ++envios[sucursal], f, rng);
                    f = habilAnterior(f);
                }
                recepcion(recibido("E", codigo, fecha, hora.constData(), codigo % 3 ? kLucas : kAna), sucursal, v, rng);
            }
        }
    }
}

}  // namespace demo
