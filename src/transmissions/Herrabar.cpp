/*
 * Builds the toolbar's actions in reading order from the button table and binds them to a
 * HerrabarModelo that holds which buttons are enabled. Each action's trigger calls the current
 * model's Presionar with its button key; the model's ButtonClick is relayed as the toolbar's own
 * signal, and its habilitacionCambiada refreshes every action's enabled state. setModelo swaps the
 * model, dropping both connections to the previous one before connecting the new.
 */
#include "transmissions/Herrabar.h"

#include <QAction>
#include <QStyle>

namespace {

QIcon iconoDe(const QStyle* estilo, const QString& clave) {
    // A key not listed below keeps the plain file icon.
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    if (clave == QLatin1String("NUEVO")) p = QStyle::SP_FileIcon;
    else if (clave == QLatin1String("GRABAR")) p = QStyle::SP_DialogSaveButton;
    else if (clave == QLatin1String("BORRAR")) p = QStyle::SP_TrashIcon;
    else if (clave == QLatin1String("CANCELAR")) p = QStyle::SP_DialogCancelButton;
    else if (clave == QLatin1String("CONSULTAR")) p = QStyle::SP_FileDialogContentsView;
    else if (clave == QLatin1String("PLANILLA")) p = QStyle::SP_FileDialogDetailedView;
    else if (clave == QLatin1String("REPORTE")) p = QStyle::SP_FileDialogInfoView;
    else if (clave == QLatin1String("CERRAR")) p = QStyle::SP_DialogCloseButton;
    return estilo->standardIcon(p);
}

// The order an operator reads them in: editing, then queries and outputs, and
// closing last, apart from the rest.
constexpr const char* kOrdenVisible[] = {"NUEVO", "GRABAR", "BORRAR", "CANCELAR", nullptr,
                                         "CONSULTAR", "PLANILLA", "REPORTE", nullptr, "CERRAR"};

}  // namespace

Herrabar::Herrabar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("Herrabar1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    for (const char* c : kOrdenVisible) {
        if (!c) {
            addSeparator();
            continue;
        }
        // Used without a null check: every key in kOrdenVisible must be known to botonPorClave.
        const BotonHerrabar* b = botonPorClave(QLatin1String(c));
        const QString clave = QString::fromLatin1(b->clave);
        QAction* a = addAction(iconoDe(style(), clave), QString::fromUtf8(b->texto));
        a->setObjectName(clave);
        a->setToolTip(QStringLiteral("%1 [%2]").arg(QString::fromUtf8(b->texto), QString::fromLatin1(b->nombreTecla)));
        // modelo_ is read at press time, so after setModelo a press reaches the new model without
        // reconnecting.
        connect(a, &QAction::triggered, this, [this, clave] { modelo_->Presionar(clave); });
        acciones_[b->ordinal] = a;
    }
    setModelo(&propio_);
}

void Herrabar::setModelo(HerrabarModelo* modelo) {
    // Disconnecting first keeps an earlier model from still raising ButtonClick here or refreshing
    // the buttons.
    disconnect(conexionClick_);
    disconnect(conexionEstado_);
    // Null falls back to the toolbar's own state, so modelo_ is never null.
    modelo_ = modelo ? modelo : &propio_;
    conexionClick_ = connect(modelo_, &HerrabarModelo::ButtonClick, this, &Herrabar::ButtonClick);
    conexionEstado_ = connect(modelo_, &HerrabarModelo::habilitacionCambiada, this, [this] { mostrarEstado(); });
    // The actions take the new model's enabled states at once, before any change is signalled.
    mostrarEstado();
}

QAction* Herrabar::accion(const QString& clave) const {
    const BotonHerrabar* b = botonPorClave(clave);
    if (!b) return nullptr;
    auto it = acciones_.find(b->ordinal);
    // Null for an unknown key or one with no placed action.
    return it == acciones_.end() ? nullptr : it->second;
}

void Herrabar::mostrarEstado() {
    for (auto& [ordinal, a] : acciones_) a->setEnabled(modelo_->Habilitado(ordinal));
}
