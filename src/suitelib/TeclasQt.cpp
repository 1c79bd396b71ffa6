// The key event's side of Teclas.h: QKeyEvent belongs to Qt's Gui module,
// so this overload lives in the widget library.
#include "suitelib/Teclas.h"

#include <QKeyEvent>

namespace suite {

int codigoTecla(const QKeyEvent& evento) {
    return codigoTecla(evento.key(), evento.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace suite
