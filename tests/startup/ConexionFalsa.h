#pragma once
// A connection that opens nothing: it records the string it was asked to open
// and reports itself open, so start-up can be followed without a server.
#include "ado/Connection.h"

#include <QStringList>

class ConexionFalsa : public ado::Connection {
public:
    QStringList abiertas;
    QStringList ejecutadas;
    bool abierta = false;

    void Open(const QString& connectionString, const QString&, const QString&, long) override {
        abiertas << connectionString;
        SetConnectionString(connectionString);
        abierta = true;
    }
    void Close() override { abierta = false; }
    long State() const override { return abierta ? 1 : 0; }
    void SetDefaultDatabase(const QString&) override {}
    std::unique_ptr<ado::Recordset> Execute(const QString& text, long* recordsAffected, long) override {
        ejecutadas << text;
        if (recordsAffected) *recordsAffected = 0;
        return nullptr;
    }
    std::unique_ptr<ado::Recordset> OpenSchema(int, const QStringList& = {}) override { return nullptr; }
};
