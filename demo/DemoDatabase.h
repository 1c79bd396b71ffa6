#pragma once
// The demo database: a SQLite file with every table the program reads or
// writes, filled with the exchanges of a small company ("Distribuidora del
// Sur S.A.") by a generator with a fixed seed: the same scale always gives the
// same content. demo/README.md lists the exchanges that tests rely on.
#include <QString>
#include <QStringList>

namespace demo {

// Largest scale accepted: about ten million log rows.
constexpr int escalaMaxima = 10000;

struct ResumenDemo {
    int escala = 0;
    long long intercambios = 0;   // rows of MV_TRANSMISIONES
    long long filasLog = 0;       // rows of MV_TRANSMISIONESLOG
    long long registros = 0;      // rows of the 33 tables the annulment walks
    long long marcados = 0;       // of those, rows whose TRANSMISION is not 0
};

// The schema script (demo/schema.sql), as built into the program.
QString esquemaSql();
// Names of the tables and of the views the schema creates, in script order.
QStringList tablasDemo();
QStringList vistasDemo();
// The 33 tables whose records carry a TRANSMISION number, in the order the
// annulment walks them (MV_APLICACION among them, though never reset).
QStringList tablasConTransmision();

}  // namespace demo

// Writes the demo database at `archivo` with the volume multiplied by
// `escala` (1 to demo::escalaMaxima). An existing file is left alone and the
// call fails unless `reemplazar` is true; the new file replaces it only once
// it is complete. On failure returns false with a Spanish message in `error`
// (when given) and leaves no partial file behind.
bool crearBaseDemo(const QString& archivo, int escala, QString* error, bool reemplazar = false,
                   demo::ResumenDemo* resumen = nullptr);
