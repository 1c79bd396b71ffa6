#pragma once
// The key catalogue: for a table name, the fields that identify one of its
// records, so that the annulment can reset records one at a time.
#include <QString>
#include <array>

// Up to eight key field names, filled from the first without gaps; the rest
// are empty. Names keep the catalogue's letter case and brackets.
using ClavesTabla = std::array<QString, 8>;

// Looks `tabla` up (without its "@ADMIN_" prefix, ignoring letter case).
// A table with no keys answers eight empty names: the caller then locates
// records by the table's first column.
ClavesTabla CamposClave(const QString& tabla);

// The same answer through eight output arguments, all emptied first.
void CamposClave(const QString& tabla, QString& k1, QString& k2, QString& k3, QString& k4, QString& k5, QString& k6,
                 QString& k7, QString& k8);
