#include "transmissions/AnulacionGrupo.h"

#include "database/DB_Dll.h"
#include "database/DB_Valores.h"
#include "transmissions/AnularTransmision.h"

namespace {

// Failures after which the engine has already rolled the transaction back.
constexpr long kNativoInterbloqueo = 1205;

bool transaccionPerdida(const ado::Error& e) {
    return e.NativeError == kNativoInterbloqueo || e.SQLState == QLatin1String("40001");
}

}  // namespace

GrupoAnulacion::GrupoAnulacion(DB_Dll& db, const AjustesAnulacion& ajustes, Avisos avisos)
    : db_(db), registrosPorGrupo_(ajustes.registrosPorGrupo), milisegundosPorGrupo_(ajustes.milisegundosPorGrupo),
      avisos_(std::move(avisos)) {}

bool GrupoAnulacion::correr(SentenciaAnulacion& s) {
    QString sql = s.sql;
    long filas = 0;
    if (s.conValores)
        EjecutaConsultaSQLConValores(db_, sql, s.valores, filas);
    else
        db_.EjecutaConsultaSQL(sql, filas);
    if (db_.gCnn().GetErrors().Count() > 0) return false;
    s.afectados = filas;
    s.hecha = true;
    return true;
}

void GrupoAnulacion::fallo(const SentenciaAnulacion& s) {
    const ado::Errors& errores = db_.gCnn().GetErrors();
    avisos_.fallida(s, errores.Count() > 0 ? errores.Item(0) : ado::Error{});
}

void GrupoAnulacion::ejecutar(SentenciaAnulacion s) {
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
    if (transaccionPerdida(db_.gCnn().GetErrors().Item(0))) {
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
    try {
        db_.gCnn().BeginTrans();
        enTransaccion_ = true;
        desde_.start();
    } catch (const std::exception&) {
        sinTransacciones_ = true;
        db_.gCnn().GetErrors().Clear();
    }
}

void GrupoAnulacion::cerrarSiToca() {
    if (!enTransaccion_) return;
    if (static_cast<long>(grupo_.size()) >= registrosPorGrupo_ || desde_.elapsed() >= milisegundosPorGrupo_) confirmar();
}

void GrupoAnulacion::confirmar() {
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    try {
        db_.gCnn().CommitTrans();
        grupo_.clear();
        return;
    } catch (const std::exception&) {
    }
    perder();
}

void GrupoAnulacion::perder() {
    enTransaccion_ = false;
    try {
        db_.gCnn().RollbackTrans();
    } catch (const std::exception&) {
        // Already rolled back by the engine.
    }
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
