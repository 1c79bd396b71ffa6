// The screen's answers the logic gets: fixed ones without a window (the
// headless tool), the installed ones otherwise.
#include "suitelib/Pantalla.h"
#include "suitelib/PantallaQt.h"
#include "suitelib/Text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Puts the Qt answers back, as the test main installs them, whatever the test did.
struct PantallaQtAlFinal {
    ~PantallaQtAlFinal() { suite::instalarPantallaQt(); }
};

}  // namespace

TEST(Pantalla, SinVentanaLasRespuestasSonFijas) {
    PantallaQtAlFinal restaurar;
    suite::instalarPantalla({});
    EXPECT_EQ(suite::puntosPorPulgada(), 96.0);
    EXPECT_EQ(suite::anchoPantalla(), 1280);
    EXPECT_EQ(suite::anchoTextoPixeles(QStringLiteral("Transmisión")), 88.0);
    EXPECT_EQ(suite::twipsToPixels(1440), 96);
    EXPECT_EQ(suite::pixelsToTwips(1), 15.0);
    suite::pasarAlSiguienteCampo();  // nowhere to go, and no harm
}

TEST(Pantalla, LoInstaladoLlegaALasMedidas) {
    PantallaQtAlFinal restaurar;
    int campos = 0;
    suite::Pantalla p;
    p.puntosPorPulgada = [] { return 144.0; };
    p.anchoDisponible = [] { return 0; };  // an answer that makes no sense gives the fixed one
    p.anchoTexto = [](const QString& t) { return 2.5 * static_cast<double>(t.size()); };
    p.siguienteCampo = [&campos] { ++campos; };
    suite::instalarPantalla(p);
    EXPECT_EQ(suite::twipsToPixels(1440), 144);
    EXPECT_EQ(suite::anchoPantalla(), 1280);
    EXPECT_EQ(suite::anchoTextoPixeles(QStringLiteral("abcd")), 10.0);
    suite::pasarAlSiguienteCampo();
    EXPECT_EQ(campos, 1);

    // The Qt answers measure with the application's font.
    suite::instalarPantallaQt();
    EXPECT_DOUBLE_EQ(suite::anchoTextoPixeles(QStringLiteral("Recepción")),
                     QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Recepción")));
}
