/*
 * Builds the screen answers from Qt. Each function checks at call time which kind of application
 * exists, so it can be called before a QGuiApplication exists or in a core-only process. In those
 * cases dpi and width answer 0, which Pantalla.cpp replaces with its fixed values.
 */
#include "suitelib/PantallaQt.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace suite {

namespace {

const QScreen* pantallaPrincipal() {
    // qobject_cast is null both with no application and with a core-only one, so primaryScreen is
    // asked only of a GUI one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

// Enter in a one-line field moves on to the next field, as Tab does.
void siguienteCampoQt() {
    QWidget* actual = QApplication::focusWidget();
    // Multi-line editors keep Enter for new lines, so focus stays put.
    if (!actual || qobject_cast<QTextEdit*>(actual) || qobject_cast<QPlainTextEdit*>(actual)) return;
    // The focus chain is circular: the walk ends on coming back to the start or at a null link.
    for (QWidget* otro = actual->nextInFocusChain(); otro && otro != actual; otro = otro->nextInFocusChain()) {
        if (otro->window() == actual->window() && (otro->focusPolicy() & Qt::TabFocus) && otro->isEnabled() &&
            otro->isVisible()) {
            otro->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

Pantalla pantallaQt() {
    Pantalla p;
    p.puntosPorPulgada = [] {
        const QScreen* s = pantallaPrincipal();
        return s ? s->logicalDotsPerInch() : 0.0;
    };
    p.anchoDisponible = [] {
        const QScreen* s = pantallaPrincipal();
        return s ? s->availableGeometry().width() : 0;
    };
    p.anchoTexto = [](const QString& texto) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 8.0 * static_cast<double>(texto.size());
        return QFontMetricsF(QGuiApplication::font()).horizontalAdvance(texto);
    };
    p.siguienteCampo = [] {
        // Focus widgets need a QApplication, not just a QGuiApplication.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) siguienteCampoQt();
    };
    return p;
}

void instalarPantallaQt() { instalarPantalla(pantallaQt()); }

}  // namespace suite
