// KvDbGridWidget: the events of the inner grid, the edit box and the page-size
// box, relayed to the logic with the suite's key codes and masks.
#include "grid/FlexGridModelo.h"
#include "grid/KvDbGrid.h"
#include "grid/KvDbGridWidget.h"
#include "suitelib/Text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTableView>

int KvDbGridWidget::codigoTecla(int teclaQt) {
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24) return 112 + (teclaQt - Qt::Key_F1);
    if (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) return teclaQt;  // same codes as the suite's
    if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9) return teclaQt;
    switch (teclaQt) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return 0;
    }
}

int KvDbGridWidget::mascaraShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int KvDbGridWidget::mascaraBoton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

namespace {

// The character a key press types, as the suite's KeyAscii; 0 for none.
int codigoAscii(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    if (e->key() == Qt::Key_Backspace) return 8;
    if (e->key() == Qt::Key_Escape) return 27;
    const QString t = e->text();
    if (t.size() != 1 || !t[0].isPrint()) return 0;
    return t[0].unicode();
}

}  // namespace

bool KvDbGridWidget::eventFilter(QObject* objeto, QEvent* evento) {
    if (!grilla_) return QWidget::eventFilter(objeto, evento);
    if (objeto == tabla_) {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return teclaEnGrilla(evento);
        case QEvent::FocusIn:
            grilla_->flexGridGotFocus();
            break;
        case QEvent::FocusOut:
            grilla_->flexGridLostFocus();
            break;
        default:
            break;
        }
    } else if (objeto == tabla_->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            grilla_->flexGridMouseDown(mascaraBoton(m->button()), mascaraShift(m->modifiers()),
                                       static_cast<float>(suite::pixelsToTwips(qRound(m->position().x()))),
                                       static_cast<float>(suite::pixelsToTwips(qRound(m->position().y()))));
        }
    } else if (objeto == txtEdit_) {
        return eventoTxtEdit(evento);
    } else if (objeto == cboRegistros_->lineEdit()) {
        return teclaEnRegistros(evento);
    }
    return QWidget::eventFilter(objeto, evento);
}

bool KvDbGridWidget::teclaEnGrilla(QEvent* evento) {
    auto* e = static_cast<QKeyEvent*>(evento);
    const int codigo = codigoTecla(e->key());
    const int shift = mascaraShift(e->modifiers());
    if (evento->type() == QEvent::KeyRelease) {
        if (!e->isAutoRepeat() && codigo != 0) grilla_->flexGridKeyUp(codigo, shift);
        return false;
    }
    bool usada = false;
    if (codigo != 0) {
        const long pagina = grilla_->PaginaActual();
        grilla_->keyDown(codigo, shift);
        if (!grilla_) return true;
        // A key that turned the page has done its work; Page Up and Page Down
        // belong to the grid's pages, not to the view's scrolling.
        usada = pagina != grilla_->PaginaActual() || codigo == 33 || codigo == 34;
    }
    if (const int ascii = codigoAscii(e); ascii != 0 && grilla_) {
        if (grilla_->flexGridKeyPress(ascii) == 0) usada = true;
    }
    return usada;
}

bool KvDbGridWidget::teclaEnRegistros(QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        grilla_->setPageSizeText(cboRegistros_->currentText());
        grilla_->pageSizeEnter();
        return true;
    }
    // Only digits reach the box: any other character, Backspace included, is dropped.
    if (e->key() == Qt::Key_Backspace) return !grilla_->pageSizeKeyPress(QChar(8));
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint()) return !grilla_->pageSizeKeyPress(t[0]);
    return false;
}

bool KvDbGridWidget::eventoTxtEdit(QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        bool usada = false;
        if (const int codigo = codigoTecla(e->key()); codigo != 0)
            usada = grilla_->editKeyDown(codigo, mascaraShift(e->modifiers())) == 0;
        if (const int ascii = codigoAscii(e); ascii != 0 && grilla_ && !usada)
            usada = grilla_->editKeyPress(ascii) == 0;
        return usada;
    }
    case QEvent::MouseButtonRelease:
        grilla_->editClick();
        break;
    case QEvent::MouseButtonDblClick:
        grilla_->editDblClick();
        break;
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(evento);
        grilla_->editMouseMove(mascaraBoton(m->buttons()), mascaraShift(m->modifiers()),
                               static_cast<float>(suite::pixelsToTwips(qRound(m->position().x()))),
                               static_cast<float>(suite::pixelsToTwips(qRound(m->position().y()))));
        break;
    }
    case QEvent::FocusIn:
        grilla_->editGotFocus();
        break;
    case QEvent::FocusOut:
        grilla_->editLostFocus();
        break;
    default:
        break;
    }
    return false;
}

void KvDbGridWidget::alCambiarActual() {
    if (sincronizando_ || !grilla_) return;
    const QModelIndex i = tabla_->currentIndex();
    if (!i.isValid()) return;
    FlexGrid& g = grilla_->MsFlexGrid();
    const int fila = modelo_->filaGrilla(i.row());
    const int columna = modelo_->columnaGrilla(i.column());
    if (fila == g.Row() && columna == g.Col()) return;
    grilla_->flexGridLeaveCell();
    if (!grilla_) return;
    {
        // The view already shows this cell.
        const QScopedValueRollback<bool> sincronizando(sincronizando_, true);
        g.SetRow(fila);
        g.SetCol(columna);
    }
    grilla_->flexGridEnterCell();
    grilla_->flexGridRowColChange();
}

void KvDbGridWidget::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (txtEdit_->isVisible()) mostrarTxtEdit();
}
