#pragma once
// The generator behind crearBaseDemo: writes the rows of the demo database on
// an open SQLite file, inside the caller's transaction. Failures are
// thrown as std::runtime_error with a Spanish message.
//
// Its work is split by subject: Generador.cpp (writing rows and the logs of
// the exchanges), Maestros.cpp (master and lookup tables, users,
// configuration), Documentos.cpp (sales, purchases, receipts and their
// entries), Intercambios.cpp (the exchanges themselves).
#include "demo/Aleatorio.h"
#include "demo/DemoDatabase.h"
#include "demo/Sqlite.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace demo {

// Where a record of the 33 tables goes: `marca` is written into its
// TRANSMISION column, `lote` is the transmission whose log counts it. They
// differ only for an annulled transmission, whose records were set back to 0.
struct Destino {
    int marca = 0;
    int lote = 0;
};
inline Destino enviadoPor(int transmision) { return {transmision, transmision}; }
inline Destino anuladoDe(int transmision) { return {0, transmision}; }
constexpr Destino sinEnviar{};

// One row of a transmission's log: a table and document type, with the
// number of records and their total amount.
struct LineaLog {
    QString tabla;
    QString tc;
    long long registros = 0;
    long long centavos = 0;
};

// One row of a reception's log.
struct LineaRecepcion {
    int nro = 0;              // the sender's transmission
    QString tabla;
    QString tc;
    QDate fecha;
    long long registros = 0;
    long long centavos = 0;
    QVariant registrosEnviados;  // as the sender reported them
    QVariant importeEnviado;
};

// One row of MV_TRANSMISIONES.
struct Intercambio {
    QString tipo;
    int codigo = 0;
    QDate fecha;
    QString hora;
    QVariant registrosEnviados;
    QVariant registrosRecibidos;
    QVariant responsableEnvio;
    QVariant responsableRecepcion;
    QString log;
    QVariant anulado;
    bool sinTotales = false;  // leave the count of records NULL
};

struct Cliente {
    QString codigo;
    QString razon;
    QString letra;  // "A" for registered VAT payers, else "B"
    int vendedor = 0;
    int condicion = 0;
};
struct Proveedor {
    QString codigo;
    QString razon;
};
struct Articulo {
    QString id;
    QString descripcion;
    long long precio = 0;  // centavos, list 1
    bool suspendido = false;
};

class Generador {
public:
    Generador(ArchivoSqlite& db, int escala);
    void generar();

private:
    // ---- writing (Generador.cpp) ----
    void fila(const QString& tabla, const QVariantList& valores);
    // A record of one of the 33 tables: TRANSMISION (its last column) is
    // appended from `d`, and the record is counted in the log of `d.lote`.
    void registro(const QString& tabla, const Destino& d, const QString& tc, long long centavos,
                  QVariantList valores);
    void anotar(int lote, const QString& tabla, const QString& tc, long long centavos);
    // Writes the log rows of transmission `lote` under the number `nro` and
    // returns the number of records they count.
    long long escribirLogTransmision(int nro, int lote, const QDate& fecha);
    long long escribirLogRecepcion(int recepcion, const std::vector<LineaRecepcion>& lineas);
    void escribirIntercambio(const Intercambio& i);
    void ejecutar(const QString& sql);

    // ---- master and lookup data (Maestros.cpp) ----
    void maestros();
    void cuentas();
    void tablasDeCodigos();
    void articulos();
    void personas();
    void configuracionYUsuarios();
    Destino destinoMaestro(int indice) const;

    // ---- documents (Documentos.cpp) ----
    // Each writes one document dated `fecha` in every table it touches and
    // returns the number of records written. `completo` adds the optional
    // rows (observations, tasks), so that one transmission reaches every table.
    int facturaVenta(const Destino& d, const QDate& fecha, Aleatorio& rng, bool completo);
    int facturaServicio(const Destino& d, const QDate& fecha, Aleatorio& rng);
    int recibo(const Destino& d, const QDate& fecha, Aleatorio& rng);
    int facturaCompra(const Destino& d, const QDate& fecha, Aleatorio& rng, bool completo);
    // The month's payroll: a manual entry ("AS") on accounts reserved to
    // administrators, with its cost-centre lines.
    int asientoSueldos(const Destino& d, const QDate& fecha, Aleatorio& rng);
    // A day's documents: `cantidad` documents cycling through the kinds.
    int documentosDelDia(const Destino& d, const QDate& fecha, int cantidad, Aleatorio& rng);
    // Entries received from a branch: `pares` two-line entries whose debits
    // add up to `centavos`, marked with the reception's number.
    void asientosRecibidos(int recepcion, int sucursal, const QString& tc, const QDate& fecha, int pares,
                           long long centavos, Aleatorio& rng);
    void asiento(const Destino& d, const QString& cuenta, int secuencia, const QString& tc, int sucursal,
                 int numero, const QString& letra, int numeroAsiento, const QDate& fecha, const QString& detalle,
                 long long debe, long long haber, int recepcion = 0);
    int siguiente(const QString& contador);

    // ---- exchanges (Intercambios.cpp) ----
    void intercambiosFijos();
    void intercambiosEnVolumen();
    // A transmission of the previous business day's documents, as many as
    // make at least `registrosMinimos` records, then its log and its row.
    void transmision(const Intercambio& base, const Destino& d, int registrosMinimos, Aleatorio& rng);
    // Resends `original`: the same log rows under the new number.
    void retransmision(Intercambio i, int original);
    // Sends the master rows that carry its number.
    void maestrosEnviados(Intercambio i);
    // A reception of the sender transmissions in `lineas`: its log, and the
    // entries its MV_ASIENTOS rows stand for (unless it was annulled).
    void recepcion(Intercambio i, int sucursal, const std::vector<LineaRecepcion>& lineas, Aleatorio& rng);
    void totalesDiarios();

    ArchivoSqlite& db_;
    int escala_;
    std::map<QString, std::unique_ptr<Sentencia>> inserciones_;
    std::map<int, std::vector<LineaLog>> bitacora_;
    std::map<QString, int> contadores_;
    std::vector<Cliente> clientes_;
    std::vector<Proveedor> proveedores_;
    std::vector<Articulo> articulos_;
    struct FacturaPendiente {
        QString tc;
        int id;
        QString cuenta;
        QString razon;
        long long total;
    };
    std::deque<FacturaPendiente> pendientes_;
    QDate ultimaFecha_;
    long long filasLog_ = 0;
};

}  // namespace demo
