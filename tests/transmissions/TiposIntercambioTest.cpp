/*
 * Checks the table of exchange kinds in both directions: tipoPorLetra maps a letter, in either
 * case, to its kind's label, count and responsible column names and type code, and any other
 * letter, or none, falls to the reception kind, whose type code is empty. tipoPorEtiqueta must
 * then return the very same entry for the upper-cased label, and any unknown label also gives a
 * reception.
 */
#include "transmissions/TiposIntercambio.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TiposIntercambio, LettersAndLabelsFindTheirKindAndAnythingElseIsAReception) {
    struct Caso {
        QString letra, etiqueta, registros, responsable, tipo;
    };
    const Caso casos[] = {
        {"T", "Transmisión", "registros_enviados", "responsable_envio", "T"},
        {"r", "ReTransmisión", "registros_enviados", "responsable_envio", "R"},
        {"M", "Maestros", "registros_recibidos", "responsable_recepcion", "M"},
        {"E", "Recepción", "registros_recibidos", "responsable_recepcion", ""},
        {"X", "Recepción", "registros_recibidos", "responsable_recepcion", ""},
        {"", "Recepción", "registros_recibidos", "responsable_recepcion", ""},
    };
    for (const Caso& c : casos) {
        const TipoIntercambio& t = tipoPorLetra(c.letra);
        EXPECT_EQ(t.etiqueta, c.etiqueta) << c.letra.toStdString();
        EXPECT_EQ(t.registros, c.registros) << c.letra.toStdString();
        EXPECT_EQ(t.responsable, c.responsable) << c.letra.toStdString();
        EXPECT_EQ(t.tipo, c.tipo) << c.letra.toStdString();
        // Comparing addresses proves both lookups return the same table entry, and the upper-cased
        // label shows that label matching ignores case.
        EXPECT_EQ(&tipoPorEtiqueta(c.etiqueta.toUpper()), &t) << c.letra.toStdString();
    }
    EXPECT_TRUE(tipoPorEtiqueta("Otra cosa").recepcion());
    // The retransmission's confirmation has two lines joined by \r\n.
    EXPECT_EQ(tipoPorEtiqueta("ReTransmisión").confirmacion,
              "Está seguro que desea eliminar la ReTransmisión de datos seleccionada?\r\n"
              "Esta acción posiblemente no causará ningún efecto sobre los registros afectados.");
}
