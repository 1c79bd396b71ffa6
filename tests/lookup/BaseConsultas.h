#pragma once
// A small lookup database in the demo's shape (clients, suppliers, articles,
// deposits, cost centres, accounts, families, positions, the missing-stock
// table and TA_CONFIGURACION), a session connected to it as a user who is
// not an administrator, and the session's lookup object.
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pruebas {

// What a scripted "show modally" saw of the dialog it was given.
struct DialogoVisto {
    int listas = 0;
    int arboles = 0;
    QString sentencia;  // the statement the dialog loaded, without the blank the load appends
    bool ordenarPorLwv = false;
    bool checkBoxes = false;
    QString campoDevuelto;
    QString filtroInicial;
    QString campoBusqueda;
    QStringList columnas;
    int filas = 0;
};

class BaseConsultas : public ::testing::Test {
protected:
    void SetUp() override;

    // Puts a TA_CONFIGURACION value in place (NULL-free text).
    void configurar(const QString& clave, const QString& valor);
    // Replaces the dialogs' "show modally" by these actions (none: close untouched).
    void guionLista(std::function<void(Lib_FrmCons3&)> acciones = {});
    void guionArbol(std::function<void(Lib_FrmCons3Tree&)> acciones = {});
    // A list dialog on the session's connection, loaded with `sql`.
    std::unique_ptr<Lib_FrmCons3> lista(const QString& sql, const std::function<void(Lib_FrmCons3&)>& antes = {});
    // Its rows' first column, top to bottom.
    static QStringList primeraColumna(const Lib_FrmCons3& f);
    QStringList mensajes() const;  // texts of the message boxes shown

    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    std::unique_ptr<Sesion> sesion;
    Lib_ClsCons3* cons = nullptr;
    DialogoVisto visto;
};

QString sinBlancoFinal(const QString& s);

}  // namespace pruebas
