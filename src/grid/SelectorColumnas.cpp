/*
 * Holds the column chooser's list in memory. abrir builds the list from gCampos, gCamposSel and
 * gOrdinalSel; the user's actions then edit the entries and the current index; cmdAplicar writes
 * the choice back into gCamposSel and gOrdinalSel and emits ocultar. The key is held apart in
 * clave_, is never listed, and is appended to any non-empty selection. A change to the list emits
 * listaCambiada and a change to a highlight emits marcosCambiados. Holding a move button runs a
 * loop in mantener, one step per pause, until a release clears presionado_.
 */
#include "grid/SelectorColumnas.h"

#include <QStringList>

namespace {
// Brackets are removed anywhere in the text, so "[Nombre]" becomes "Nombre".
QString sinCorchetes(QString s) {
    s.remove(QLatin1Char('['));
    s.remove(QLatin1Char(']'));
    return s;
}
}  // namespace

FrmCamposLogic::FrmCamposLogic(std::function<void(int)> pausa, QObject* parent)
    : QObject(parent), pausa_(std::move(pausa)) {}

void FrmCamposLogic::setActual(int indice) {
    // An index out of range is ignored and emits nothing.
    if (indice < 0 || indice >= static_cast<int>(lista_.size())) return;
    actual_ = indice;
    emit listaCambiada();
}

void FrmCamposLogic::setSeleccionada(int indice, bool seleccion) {
    if (indice < 0 || indice >= static_cast<int>(lista_.size())) return;
    lista_[static_cast<size_t>(indice)].seleccionada = seleccion;
    emit listaCambiada();
}

void FrmCamposLogic::abrir() {
    Cancelar = false;
    lista_.clear();

    // The previous choice first, selected and in its order.
    QString resto = gCamposSel;
    if (!gCamposSel.trimmed().isEmpty()) {
        QString ordinales = gOrdinalSel;
        int posicion = 0;
        // gOrdinalSel only counts entries: one is taken from gCamposSel per "|". With "0|2|" and
        // "[a], [b], [k]" the list gets a and b, and " [k]" is left in resto.
        for (qsizetype barra = ordinales.indexOf(QLatin1Char('|')); barra >= 0; barra = ordinales.indexOf(QLatin1Char('|'))) {
            const qsizetype coma = resto.indexOf(QLatin1Char(','));
            const QString item = coma < 0 ? resto : resto.left(coma);
            lista_.insert(lista_.begin() + posicion++, Entrada{sinCorchetes(item).trimmed(), true});
            resto = coma < 0 ? QString() : resto.mid(coma + 1);
            ordinales = ordinales.mid(barra + 1);
        }
    }

    // Then every other column, not selected; the key always, last.
    QStringList items = gCampos.split(QLatin1Char('|'));
    if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        const bool ultimo = i == items.size() - 1;
        // A column is added when it is the last one, when it matches what was left of gCamposSel
        // after the chosen entries, or when gCamposSel does not contain it as a substring.
        if (ultimo || item.trimmed() == resto.trimmed() || !gCamposSel.contains(item))
            lista_.push_back(Entrada{sinCorchetes(item), false});
    }

    // The key is remembered and taken out of the list.
    if (!lista_.empty()) {
        // The last entry pushed is taken to be the key.
        clave_ = lista_.back().texto;
        lista_.pop_back();
    } else {
        clave_.clear();
    }
    // The cursor goes back to the first entry, or to -1 when the list is empty.
    actual_ = lista_.empty() ? -1 : 0;
    emit listaCambiada();
}

void FrmCamposLogic::cmdAplicar() {
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    for (size_t i = 0; i < lista_.size(); ++i) {
        if (!lista_[i].seleccionada) continue;
        if (!gCamposSel.isEmpty()) gCamposSel += QStringLiteral(", ");
        gCamposSel += QLatin1Char('[') + lista_[i].texto + QLatin1Char(']');
        if (!gOrdinalSel.isEmpty()) gOrdinalSel += QLatin1Char('|');
        // Positions are indexes in the whole list, selected or not: choosing entries 0 and 2 gives
        // "0|2", and the closing bar is added after the loop.
        gOrdinalSel += QString::number(i);
    }
    // The key is appended only when something was chosen; with nothing selected both strings stay
    // empty.
    if (!gCamposSel.trimmed().isEmpty()) gCamposSel += QStringLiteral(", [") + clave_ + QLatin1Char(']');
    if (!gOrdinalSel.isEmpty()) gOrdinalSel += QLatin1Char('|');
    emit ocultar();
}

void FrmCamposLogic::cmdTodos() {
    for (Entrada& e : lista_) e.seleccionada = true;
    emit listaCambiada();
    // After selecting everything, applying also emits ocultar.
    cmdAplicar();
}

void FrmCamposLogic::imgCancelar() {
    Cancelar = true;
    emit ocultar();
}

void FrmCamposLogic::imgBajar() {
    const int p = actual_;
    // The last entry cannot move down, and a cursor of -1 does nothing.
    if (p < 0 || p >= static_cast<int>(lista_.size()) - 1) return;
    // A copy goes two places down, unselected, and the original leaves.
    lista_.insert(lista_.begin() + p + 2, Entrada{lista_[static_cast<size_t>(p)].texto, false});
    lista_.erase(lista_.begin() + p);
    actual_ = p + 1;
    emit listaCambiada();
}

void FrmCamposLogic::imgSubir() {
    const int p = actual_;
    if (p <= 0 || p >= static_cast<int>(lista_.size())) return;
    // For a,b,c with p=2, inserting at 1 gives a,c,b,c; erasing index p+1 removes the original,
    // leaving a,c,b.
    lista_.insert(lista_.begin() + p - 1, Entrada{lista_[static_cast<size_t>(p)].texto, false});
    lista_.erase(lista_.begin() + p + 1);
    actual_ = p - 1;
    emit listaCambiada();
}

void FrmCamposLogic::mantener(bool subir) {
    (subir ? marcoSubir_ : marcoBajar_) = true;
    emit marcosCambiados();
    presionado_ = true;
    // If the release arrives during this first pause, the loop never runs and nothing moves here.
    if (pausa_) pausa_(100);
    while (presionado_) {
        // The pause lets the release arrive; each turn moves one step.
        subir ? imgSubir() : imgBajar();
        // Without a pause routine nothing could deliver the release, so one step is taken and the
        // loop ends.
        if (pausa_) pausa_(100);
        else break;
    }
}

void FrmCamposLogic::pulsarSubir() { mantener(true); }
void FrmCamposLogic::pulsarBajar() { mantener(false); }

void FrmCamposLogic::soltarSubir() {
    marcoSubir_ = false;
    presionado_ = false;
    emit marcosCambiados();
}

void FrmCamposLogic::soltarBajar() {
    marcoBajar_ = false;
    presionado_ = false;
    emit marcosCambiados();
}

void FrmCamposLogic::punteroSobreCerrar() {
    // The highlight is signalled only when it actually changes, so repeated pointer moves emit
    // nothing.
    if (marcoCerrar_) return;
    marcoCerrar_ = true;
    emit marcosCambiados();
}

void FrmCamposLogic::punteroSobreFondo() {
    if (!marcoCerrar_) return;
    marcoCerrar_ = false;
    emit marcosCambiados();
}
