#pragma once
// How the annulment reads a table's records of the transmission and reaches
// each one with its UPDATE: exactly the record read, whatever the letter
// case, the date format or the decimal digits of its keys. On SQLite a
// record is reached by its rowid (exact, indexed, no collation involved);
// elsewhere, and on a SQLite table without rowid, by its catalogue keys with
// the values read bound as parameters, so the engine compares each value as
// it keeps it.
#include "transmissions/AnulacionGrupo.h"

#include <QString>
#include <QStringList>
#include <vector>

class DB_Dll;
namespace ado {
class Recordset;
}

class UbicacionRegistros {
public:
    // Looks the table up where the engine can tell cheaply (SQLite's catalogue).
    UbicacionRegistros(DB_Dll& db, const QString& tabla, const QString& numero);

    // False when the engine's catalogue says the table is not there.
    bool existe() const { return existe_; }
    // A key the catalogue names that the engine's catalogue says the table
    // lacks; empty when it has them all, or when only the read can tell.
    QString faltaClave() const;
    // The read of the table's records of the transmission: on SQLite the
    // rowid, and whether the record has a key value when that can be in
    // doubt (the key columns' types are asked of the engine first);
    // elsewhere every column.
    QString lectura();
    // On SQL Server or PostgreSQL, the read of the catalogue's key columns alone into `rs`:
    // a record's other columns cross the network for nothing. False, with
    // `rs` closed and nothing told, when the table is read by lectura()
    // instead (SQLite, a table the catalogue names no key of, a key column
    // the table lacks: that read says which).
    bool leerClaves(ado::Recordset& rs);
    // Finds the key columns in the read `rs`; the name of a key the table
    // lacks, or empty when it has them all.
    QString prepararClaves(const ado::Recordset& rs);
    // The statement that resets the current record of `rs`; false when none
    // of its keys has a value (an update without a condition would reach
    // every record of the table).
    bool sentencia(const ado::Recordset& rs, SentenciaAnulacion& s) const;

private:
    struct Clave {
        QString nombre;  // as the catalogue writes it, for the statement
        int indice = -1;  // of the field in the recordset
    };
    // The catalogue's first six keys; the first column when it names none.
    QStringList nombresClave(const QString& primeraColumna) const;

    DB_Dll& db_;
    const QString tabla_;
    const QString numero_;
    bool existe_ = true;
    QString fila_;  // SQLite's name for the rowid; empty: located by keys
    QStringList columnas_;  // the table's columns, in order, when the engine's catalogue told them
    enum class Lectura {
        Todo,         // every column: the keys are found in the recordset
        Fila,         // the rowid alone: every record has a key value
        FilaYClave,   // the rowid, and in field 1 whether the record has a key value
    } lectura_ = Lectura::Todo;
    std::vector<Clave> claves_;
    QString inicio_;  // "update T set transmision = 0 "
    QString fin_;     // " AND transmision = n"
};
