#pragma once
// The kinds of exchange MV_TRANSMISIONES holds, by the letter of its TIPO
// column: what the list shows for each, where its counts and responsible are,
// how its deletion is confirmed and what kind the annulment is given.
#include <QString>
#include <array>

struct TipoIntercambio {
    QString letra;        // T, R, M; E stands for a reception (any other letter)
    QString etiqueta;     // the list's TIPO column
    QString registros;    // the column of MV_TRANSMISIONES with its record count
    QString responsable;  // the column with who sent or received it
    QString confirmacion; // the question before deleting it
    QString tipo;         // the kind the annulment is given; empty for a reception

    bool recepcion() const { return tipo.isEmpty(); }
};

// Transmission, retransmission, masters and reception, in that order.
const std::array<TipoIntercambio, 4>& tiposIntercambio();
const TipoIntercambio& tipoRecepcion();
// The kind of a TIPO letter (any case); a reception for any other letter.
const TipoIntercambio& tipoPorLetra(const QString& letra);
// The kind of a list label (any case); a reception for any other label.
const TipoIntercambio& tipoPorEtiqueta(const QString& etiqueta);
