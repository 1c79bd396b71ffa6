#pragma once
// The suite's toolbar control: eight buttons whose key travels in one event,
// a function-key method, and one enabling property per button, addressed by
// ordinal (see BotonesHerrabar.h). Its state lives in a HerrabarModelo, which
// the window's logic may share.
#include "transmissions/HerrabarModelo.h"

#include <QToolBar>
#include <map>

class QAction;

class Herrabar : public QToolBar {
    Q_OBJECT
    Q_PROPERTY(bool nuevoenabled READ nuevoenabled WRITE setNuevoenabled)
    Q_PROPERTY(bool cerrarenabled READ cerrarenabled WRITE setCerrarenabled)
    Q_PROPERTY(bool grabarenabled READ grabarenabled WRITE setGrabarenabled)
    Q_PROPERTY(bool planillaenabled READ planillaenabled WRITE setPlanillaenabled)
    Q_PROPERTY(bool consultaenabled READ consultaenabled WRITE setConsultaenabled)
    Q_PROPERTY(bool reporteenabled READ reporteenabled WRITE setReporteenabled)
    Q_PROPERTY(bool borrarenabled READ borrarenabled WRITE setBorrarenabled)
    Q_PROPERTY(bool cancelarenabled READ cancelarenabled WRITE setCancelarenabled)
public:
    explicit Herrabar(QWidget* parent = nullptr);

    // Shows and drives `modelo` instead of the toolbar's own state (not owned).
    void setModelo(HerrabarModelo* modelo);
    HerrabarModelo& modelo() { return *modelo_; }

    bool Habilitado(int ordinal) const { return modelo_->Habilitado(ordinal); }
    void SetHabilitado(int ordinal, bool habilitado) { modelo_->SetHabilitado(ordinal, habilitado); }
    // Presses the enabled button bound to that function key; true when one was.
    bool TeclaFuncion(int tecla) { return modelo_->TeclaFuncion(tecla); }

    // The action of a button key ("BORRAR"), for tests and layout.
    QAction* accion(const QString& clave) const;

    bool nuevoenabled() const { return Habilitado(1); }
    void setNuevoenabled(bool v) { SetHabilitado(1, v); }
    bool cerrarenabled() const { return Habilitado(2); }
    void setCerrarenabled(bool v) { SetHabilitado(2, v); }
    bool grabarenabled() const { return Habilitado(3); }
    void setGrabarenabled(bool v) { SetHabilitado(3, v); }
    bool planillaenabled() const { return Habilitado(4); }
    void setPlanillaenabled(bool v) { SetHabilitado(4, v); }
    bool consultaenabled() const { return Habilitado(5); }
    void setConsultaenabled(bool v) { SetHabilitado(5, v); }
    bool reporteenabled() const { return Habilitado(6); }
    void setReporteenabled(bool v) { SetHabilitado(6, v); }
    bool borrarenabled() const { return Habilitado(7); }
    void setBorrarenabled(bool v) { SetHabilitado(7, v); }
    bool cancelarenabled() const { return Habilitado(8); }
    void setCancelarenabled(bool v) { SetHabilitado(8, v); }

signals:
    // The button event, carrying the pressed button's key.
    void ButtonClick(const QString& clave);

private:
    void mostrarEstado();

    HerrabarModelo propio_;
    HerrabarModelo* modelo_ = &propio_;
    std::map<int, QAction*> acciones_;  // by ordinal
    QMetaObject::Connection conexionClick_, conexionEstado_;
};
