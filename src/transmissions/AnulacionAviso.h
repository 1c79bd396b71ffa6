#pragma once
// What the operator is told when an annulment ends with records that keep the
// transmission's number, or is stopped: one message, with the tables, how
// many records and why.
#include "ado/Errors.h"
#include "transmissions/AnularTransmision.h"

#include <QString>
#include <vector>

// Records of a table left alone because none of their keys had a value.
struct TablaSinClave {
    QString tabla;
    long registros = 0;
};

// Whether the engine's failure is a full disk or database (SQLite's
// "database or disk is full", a full SQL Server filegroup or log, an Oracle
// tablespace that cannot grow...).
bool discoLleno(const ado::Error& e);

// The reason of a failure as the operator reads it: the engine's own message,
// a full disk named as such.
QString motivoFallo(const ado::Error& e);

// The message for the end of the annulment of `numero`; empty when all went
// well. `sinClave` lists the tables of `r.sinClave`.
QString avisoAnulacion(const ResultadoAnulacion& r, const QString& numero, const std::vector<TablaSinClave>& sinClave);
