#pragma once
// What a deletion would do, told before it is done and without changing
// anything: for a transmission, the records per table that its annulment
// would set back to 0, the applications it would forget and the records it
// could not reset (none of their keys has a value); for a reception, the
// entries it brought. The records are read and judged exactly as the
// annulment reads and judges them, so the preview and the deed agree table
// for table.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

struct TablaSimulada {
    QString tabla;        // AUX_MV_APLICACION_TR for the applications
    long registros = 0;   // records the annulment would set back to 0 (rows it would delete)
    long sinClave = 0;    // records it would leave alone: no key values
    QString motivo;       // not empty: the table could not be read, or lacks a key column
};

struct SimulacionAnulacion {
    std::vector<TablaSimulada> tablas;  // the tables with something to tell, in the annulment's order
    long registros = 0;
    long aplicaciones = 0;
    long sinClave = 0;
    bool detenida = false;  // `detener` said so before the last table: the counts are partial
};

// Reads, without changing anything, what annulling transmission `numero`
// would do. `detener`, when given, is asked before each table and every
// few thousand records; true leaves the count where it is.
SimulacionAnulacion simularAnulacion(DB_Dll& db, long numero, const std::function<bool()>& detener = {});

// The entries of MV_ASIENTOS that deleting reception `numero` would delete;
// nullopt when they cannot be counted.
std::optional<long> asientosDeRecepcion(DB_Dll& db, long numero);
// The rows of MV_TRANSMISIONES it would delete: the reception's own, of any
// kind that is not one of the sender's.
std::optional<long> filasDeRecepcion(DB_Dll& db, long numero);
