#include "transmissions/AnulacionGrupo.h"

#include "database/CodigosMotor.h"
#include "database/DB_Dll.h"
#include "database/DB_Valores.h"
#include "transmissions/AnularTransmision.h"

GrupoAnulacion::GrupoAnulacion(DB_Dll& db, const AjustesAnulacion& ajustes, Avisos avisos)
    : db_(db), registrosPorGrupo_(ajustes.registrosPorGrupo), milisegundosPorGrupo_(ajustes.milisegundosPorGrupo),
      avisos_(std::move(avisos)), porLotes_(db.hasConnection() && db.gCnn().BatchesInOneTrip()) {}

bool GrupoAnulacion::correr(SentenciaAnulacion& s) {
    QString sql = s.sql;
    long filas = 0;
    const ResultadoSQL r =
        s.conValores ? EjecutaConsultaSQLConValores(db_, sql, s.valores, filas) : db_.EjecutaConsultaSQL(sql, filas);
    if (!r) return false;
    s.afectados = r.registros;
    s.hecha = true;
    return true;
}

void GrupoAnulacion::fallo(const SentenciaAnulacion& s) {
    const ado::Errors& errores = db_.gCnn().GetErrors();
    avisos_.fallida(s, errores.Count() > 0 ? errores.Item(0) : ado::Error{});
}

void GrupoAnulacion::ejecutar(SentenciaAnulacion s) {
    if (porLotes_ && s.conValores) {
        abrir();
        lote_.push_back(std::move(s));
        if (lote_.size() >= kPorLote) enviar();
        return;
    }
    enviar();
    ejecutarSola(std::move(s));
}

void GrupoAnulacion::enviar() {
    if (lote_.empty()) return;
    std::vector<SentenciaAnulacion> lote;
    lote.swap(lote_);
    std::vector<ado::ParameterisedStatement> sentencias;
    sentencias.reserve(lote.size());
    for (const SentenciaAnulacion& s : lote) sentencias.push_back({s.sql, s.valores});
    std::vector<long> afectados;
    afectados.reserve(lote.size());
    if (!EjecutaLoteSQLConValores(db_, std::move(sentencias), afectados)) {
        // Nothing of it was applied: each statement alone tells its own outcome.
        for (SentenciaAnulacion& s : lote) ejecutarSola(std::move(s));
        return;
    }
    // All of the batch is kept before the group may close: a refused
    // commit must do it again with the rest of the group.
    for (size_t i = 0; i < lote.size(); ++i) {
        lote[i].afectados = afectados[i];
        lote[i].hecha = true;
        avisos_.hecha(lote[i], +1);
        if (enTransaccion_) grupo_.push_back(std::move(lote[i]));
    }
    cerrarSiToca();
}

void GrupoAnulacion::ejecutarSola(SentenciaAnulacion s) {
    abrir();
    if (correr(s)) {
        avisos_.hecha(s, +1);
        if (enTransaccion_) grupo_.push_back(std::move(s));
        cerrarSiToca();
        return;
    }
    if (!enTransaccion_) {
        fallo(s);
        return;
    }
    if (codigos::esInterbloqueo(db_.gCnn().GetErrors().Item(0))) {
        // The engine threw the whole group away: it is done again, this statement included.
        grupo_.push_back(std::move(s));
        perder();
        return;
    }
    fallo(s);
    // Commit the group here: an engine that dropped it on this failure (a
    // full disk may) says so at the commit, and the group is done again.
    confirmar();
}

void GrupoAnulacion::abrir() {
    if (enTransaccion_ || sinTransacciones_) return;
    transaccion_.emplace(db_.gCnn());
    if (transaccion_->comenzar()) {
        enTransaccion_ = true;
        desde_.start();
        return;
    }
    transaccion_.reset();
    sinTransacciones_ = true;
    db_.gCnn().GetErrors().Clear();
}

void GrupoAnulacion::cerrarSiToca() {
    if (!enTransaccion_) return;
    if (static_cast<long>(grupo_.size()) >= registrosPorGrupo_ || desde_.elapsed() >= milisegundosPorGrupo_) confirmar();
}

void GrupoAnulacion::confirmar() {
    enviar();
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    const bool confirmada = transaccion_->confirmar();
    transaccion_.reset();
    if (confirmada) {
        grupo_.clear();
        return;
    }
    perder();
}

void GrupoAnulacion::perder() {
    enTransaccion_ = false;
    // Already rolled back by the engine, or by a refused commit.
    transaccion_.reset();
    std::vector<SentenciaAnulacion> lista;
    lista.swap(grupo_);
    rehacer(std::move(lista));
}

// Each statement of a lost group again, committed on its own.
void GrupoAnulacion::rehacer(std::vector<SentenciaAnulacion> lista) {
    for (SentenciaAnulacion& s : lista) {
        if (!s.hecha) continue;
        avisos_.hecha(s, -1);
        s.hecha = false;
    }
    for (SentenciaAnulacion& s : lista) {
        if (correr(s))
            avisos_.hecha(s, +1);
        else
            fallo(s);
    }
}
