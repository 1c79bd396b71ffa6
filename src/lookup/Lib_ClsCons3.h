#pragma once
// Lib_ClsCons3: the suite's lookup service. One ConsultaSearch asks the user
// to pick a row of a table or view in the list dialog (Lib_FrmCons3) or the
// tree dialog (Lib_FrmCons3Tree) and leaves the pick in the public fields.
// CheckOpciones and MenuOpciones are two small pickers over fixed texts.
//
// The program holds one instance, the session's lookup object: install the
// factory with instalarConsultas() before the session first touches it.
#include "lookup/Coleccion.h"
#include "startup/MascaraConsulta.h"
#include "startup/Sesion.h"
#include "suitelib/SuiteLib.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class Lib_FrmCons3;
class Lib_FrmCons3Tree;

class Lib_ClsCons3 : public AjustesConsultas {
public:
    // Reads its settings from TA_CONFIGURACION through the session's connection.
    explicit Lib_ClsCons3(Sesion& sesion);
    ~Lib_ClsCons3() override;

    // ================= public fields (gConnString, gRutaMascaraConsultas and
    // gUsarMascarasConsultas come from AjustesConsultas) =================
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    Coleccion CmpsDevueltos;
    Coleccion Valores;
    Coleccion Cantidades;
    bool Checks = false;
    QVariant ValorDevuelto;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // `SQL`: a table or view, or a whole SELECT. The pointers are the suite's
    // by-reference arguments; null means omitted. On return the caller's
    // `CmpsDevueltos` collection has been emptied and the pointer set to null,
    // `CampoBusqueda` holds the column the statement is ordered by and a
    // `Where` condition is wrapped in parentheses.
    void ConsultaSearch(const QString& SQL, Coleccion* CmpsDevueltos = nullptr, const QString& Clave = {},
                        QString* CampoBusqueda = nullptr, QString* Where = nullptr,
                        const QString& SentenciaOpcional = {}, bool TreeView = false,
                        const QString& ValoresDefault = {});

    // Each option's first character is its initial state ("1" checked); the
    // checked texts land in Valores. Always returns the empty text. A single
    // option holding a list stands for the list of options.
    QString CheckOpciones(const QString& Titulo, Coleccion* CmpsDevueltos, const QVariantList& Opc);
    // The picked option's text, or the empty text.
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);

    // Show the dialog modally. They start as the installed dialogs; tests put
    // scripted actions here.
    std::function<void(Lib_FrmCons3&)> mostrarLista;
    std::function<void(Lib_FrmCons3Tree&)> mostrarArbol;
    // The dialogs every lookup object created afterwards starts with. None by
    // default: a lookup then shows nothing and ends as cancelled. The window's
    // main installs the Qt dialogs (instalarDialogosConsulta, DialogosConsulta.h).
    static void instalarDialogos(std::function<void(Lib_FrmCons3&)> lista,
                                 std::function<void(Lib_FrmCons3Tree&)> arbol);

    // The like-search setting ("UsaConsultaLike" is "SI").
    bool usaConsultaLike() const { return cfgUsaConsultaLike_; }

    // The statement ConsultaSearch builds, without showing anything; false
    // when a lookup cannot go on (the operator has been told why).
    bool ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional,
                        QString& sentencia);

private:
    bool caminoMascara(const QString& SQL, QString& CampoBusqueda, const QString& Where, long n, QString& sentencia,
                       bool& encontrada);
    void caminoAutomatico(const QString& SQL, QString& CampoBusqueda, const QString& SentenciaOpcional, long n,
                          QString& sentencia);
    long limiteFilas();
    QString opciones(const QString& Titulo, const QVariantList& Opc, bool conChecks);
    suite::LibUtilidades& util();

    Sesion& sesion_;
    MascaraConsulta registro_;
    std::unique_ptr<suite::LibUtilidades> util_;
    bool cfgUsaConsultaLike_ = false;
};

// Makes the session create a Lib_ClsCons3 as its lookup object.
void instalarConsultas(Sesion& sesion);
