#pragma once
// Deleting the exchange selected in the main window's list (BORRAR, GRABAR):
// a transmission is annulled, a retransmission or a transmission of master
// data changes nothing, a reception is deleted with the entries it brought.
#include "transmissions/AnularTransmision.h"
#include "transmissions/RecuentoEliminacion.h"

#include <QString>

class ControlCendral;
class DB_Dll;
namespace suite {
class Interaction;
}

struct ResultadoEliminacion {
    enum Estado {
        SinHacer,   // left on an error before the confirmation
        Rechazada,  // the operator answered No
        Hecha,
        Fallida,    // an error was reported; the window's failed flag is set
    };
    Estado estado = SinHacer;
    QString etiqueta;        // the kind's label in the list
    QString tipo;            // the kind letter passed on: "T", "R", "M"; empty for a reception
    long numero = 0;
    bool recepcion = false;
    bool recepcionBorrada = false;  // its transaction was committed
    ResultadoAnulacion anulacion;
};

// The deletion changed data: the list is loaded again after it.
bool cambioDatos(const ResultadoEliminacion& r);
// The status line's sentence for what a deletion did; empty when it did nothing.
QString resumenEliminacion(const ResultadoEliminacion& r);

// What ControlCendral::EliminarSeleccion does, with its outcome for callers
// that report it (cendral-cli); `ajustes` size the annulment's transactions.
// The confirmation carries, as its detail, what the deletion would change,
// counted beforehand as `recuento` says (RecuentoEliminacion.h).
ResultadoEliminacion EliminarIntercambioSeleccionado(ControlCendral& control, const AjustesAnulacion& ajustes = {},
                                                     const AjustesRecuento& recuento = {});

// Deletes reception `numero` in one transaction: the entries it brought into
// MV_ASIENTOS, then its own row of MV_TRANSMISIONES. On failure everything is
// rolled back and the operator told. True when committed.
bool EliminarRecepcion(DB_Dll& db, suite::Interaction& ui, long numero);
