// KvDbGridWidget: the events of the inner grid, the edit box and the page-size
// box, relayed to the logic with the suite's key codes and masks.
#include "grid/FlexGridModelo.h"
#include "grid/KvDbGrid.h"
#include "grid/KvDbGridWidget.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTableView>

// Folds Qt's button flags into the suite's mask: left adds 1, right 2 and middle 4, so left and
// right held together give 3. Any other button adds nothing.
int KvDbGridWidget::mascaraBoton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

namespace {

// The character a key press types, as the suite's KeyAscii; 0 for none.
int codigoAscii(const QKeyEvent* e) {
    // Return, Enter, Backspace and Escape are mapped to their control codes before the text check,
    // because that check would reject them as non-printable.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    if (e->key() == Qt::Key_Backspace) return 8;
    if (e->key() == Qt::Key_Escape) return 27;
    const QString t = e->text();
    // Text longer than one character, or a non-printable one such as a Ctrl combination's control
    // character, yields 0, so no KeyPress is relayed for it.
    if (t.size() != 1 || !t[0].isPrint()) return 0;
    return t[0].unicode();
}

}  // namespace

bool KvDbGridWidget::eventFilter(QObject* objeto, QEvent* evento) {
    // With no logic object there is nothing to notify, so every event gets the default handling.
    if (!grilla_) return QWidget::eventFilter(objeto, evento);
    // Keys and focus arrive at the view itself, while mouse presses arrive at its viewport, so
    // both objects are watched.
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
            // Positions go to the logic in twips, rounded to whole pixels first. The press is
            // relayed but not consumed, so the view still moves its own current cell.
            grilla_->flexGridMouseDown(mascaraBoton(m->button()), suite::mascaraShift(m->modifiers()),
                                       static_cast<float>(suite::pixelsToTwips(qRound(m->position().x()))),
                                       static_cast<float>(suite::pixelsToTwips(qRound(m->position().y()))));
        }
    } else if (objeto == txtEdit_) {
        return eventoTxtEdit(evento);
    } else if (objeto == cboRegistros_ || objeto == cboRegistros_->lineEdit()) {
        return teclaEnRegistros(evento);
    }
    return QWidget::eventFilter(objeto, evento);
}

// Relays a key to the logic: on press a KeyDown and then a KeyPress for a typed character, on
// release a KeyUp. It returns true when the view must not handle the key itself.
bool KvDbGridWidget::teclaEnGrilla(QEvent* evento) {
    auto* e = static_cast<QKeyEvent*>(evento);
    const int codigo = suite::codigoTecla(*e);
    const int shift = suite::mascaraShift(e->modifiers());
    if (evento->type() == QEvent::KeyRelease) {
        // Auto-repeat sends release and press pairs; only the real release is relayed, so each
        // physical press gives one KeyUp.
        if (!e->isAutoRepeat() && codigo != 0) grilla_->flexGridKeyUp(codigo, shift);
        return false;
    }
    bool usada = false;
    if (codigo != 0) {
        // The page is read before the KeyDown so a page change can be detected after it.
        const long pagina = grilla_->PaginaActual();
        grilla_->keyDown(codigo, shift);
        // grilla_ is checked again because the KeyDown may leave it null. The key is then consumed
        // and nothing more is relayed.
        if (!grilla_) return true;
        // A key that turned the page has done its work; Page Up and Page Down
        // belong to the grid's pages, not to the view's scrolling.
        usada = pagina != grilla_->PaginaActual() || codigo == 33 || codigo == 34;
    }
    if (const int ascii = codigoAscii(e); ascii != 0 && grilla_) {
        // A result of 0 from the KeyPress marks the key as used, so the view does not act on it.
        if (grilla_->flexGridKeyPress(ascii) == 0) usada = true;
    }
    return usada;
}

bool KvDbGridWidget::teclaEnRegistros(QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        // Tab or a click elsewhere confirms a typed size; opening the list, or
        // another window taking the focus for a while, does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
            // The box's current text is handed over before pageSizeLeave, so the handler sees the
            // size as typed.
            grilla_->setPageSizeText(cboRegistros_->currentText());
            grilla_->pageSizeLeave();
        }
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        grilla_->setPageSizeText(cboRegistros_->currentText());
        grilla_->pageSizeEnter();
        // Enter is consumed so the combo box does not also act on it.
        return true;
    }
    // Only digits reach the box: any other character, Backspace included, is dropped.
    if (e->key() == Qt::Key_Backspace) return !grilla_->pageSizeKeyPress(QChar(8));
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint()) return !grilla_->pageSizeKeyPress(t[0]);
    return false;
}

// Keys follow the grid's order: KeyDown first, then KeyPress only when the KeyDown did not use the
// key. Mouse and focus events are relayed and never consumed.
bool KvDbGridWidget::eventoTxtEdit(QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        bool usada = false;
        if (const int codigo = suite::codigoTecla(*e); codigo != 0)
            usada = grilla_->editKeyDown(codigo, suite::mascaraShift(e->modifiers())) == 0;
        // grilla_ is checked again because editKeyDown may leave it null.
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
        // A move has no single triggering button, so buttons() reports every button held; dragging
        // with the left button gives 1.
        grilla_->editMouseMove(mascaraBoton(m->buttons()), suite::mascaraShift(m->modifiers()),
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

// Brings the logic's grid position in step with the view's current cell, calling LeaveCell, then
// EnterCell and RowColChange, in that order.
void KvDbGridWidget::alCambiarActual() {
    // sincronizando_ stops re-entry when the logic's own SetRow and SetCol move the view's current
    // index and signal back here.
    if (sincronizando_ || !grilla_) return;
    const QModelIndex i = tabla_->currentIndex();
    if (!i.isValid()) return;
    FlexGrid& g = grilla_->MsFlexGrid();
    // View rows and columns are translated to the grid's own through the model's mapping.
    const int fila = modelo_->filaGrilla(i.row());
    const int columna = modelo_->columnaGrilla(i.column());
    // When the cell is already the grid's current one, nothing fires, so a repeated currentChanged
    // causes no events.
    if (fila == g.Row() && columna == g.Col()) return;
    grilla_->flexGridLeaveCell();
    // LeaveCell may leave grilla_ null; the move is then abandoned.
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
    // While the edit box is shown, mostrarTxtEdit is called again so the box follows the new size.
    if (txtEdit_->isVisible()) mostrarTxtEdit();
}
