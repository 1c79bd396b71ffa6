// The detail of the selected exchange, the reception check and the CONSULTAR action.
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/BotonesHerrabar.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/ControlRecepcion.h"
#include "transmissions/TiposIntercambio.h"

namespace {

constexpr long kPaginaDetalle = 100;

QString consultaDetalle(bool recepcion, const QString& codigo) {
    // The code comes from the list, but it is still text put between quotes.
    const QString literal = suite::sqlQuote(codigo);
    if (recepcion)
        return QStringLiteral(
                   "SELECT Nro as Transmision, NroRecep as Recepcion, Tabla, TC, Fecha, Registros, Importe, "
                   "RegistrosEnviados, ImporteEnviado FROM MV_TRANSMISIONESLOG WHERE NRORECEP ='") +
               literal + QStringLiteral("' AND TIPO='R'");
    return QStringLiteral(
               "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='") +
           literal + QStringLiteral("' AND TIPO='T'");
}

}  // namespace

KvDbGrid& ControlCendral::KvDbGrid1() {
    if (!grilla_) {
        grilla_ = std::make_unique<KvDbGrid>(sesion_.db());
        // Empty and disabled, its edit box hidden, until the first detail.
        grilla_->Inicializa();
        // A reception's differences may be on any page: each page the grid
        // loads (navigation, search, ordering) shows its own.
        connect(grilla_.get(), &KvDbGrid::CargarPagina, this, [this](short&) {
            if (recepcionEnGrilla_) recepcion::pintarDiferencias(grilla_->MsFlexGrid());
        });
    }
    return *grilla_;
}

void ControlCendral::MostrarDetalle(const ItemLista* item) {
    diferencias_ = false;
    recepcionEnGrilla_ = false;
    codigoEnGrilla_.clear();
    QString etiqueta;
    bool recepcion = false;
    QString sql;
    // Every step runs whatever happened to the one before.
    const auto ignorar = [](const ado::AdoError&) { return static_cast<int>(suite::vbIgnore); };
    suite::runSteps({[&] { etiqueta = item ? item->tipo() : QString(); },
                     [&] { KvDbGrid1().setPageSize(kPaginaDetalle); },
                     [&] {
                         recepcion = suite::equalsNoCase(etiqueta, tipoRecepcion().etiqueta);
                         sql = consultaDetalle(recepcion, item ? item->codigo() : QString());
                     },
                     [&] {
                         recepcionEnGrilla_ = recepcion;
                         codigoEnGrilla_ = item ? item->codigo() : QString();
                         KvDbGrid1().setSQL(sql);
                         KvDbGrid1().LoadKvDBGrid();
                     },
                     [&] {
                         if (recepcion) ControlarRecepcion();
                     }},
                    ignorar);
}

bool ControlCendral::ControlarRecepcion() {
    diferencias_ = false;
    const bool enPagina = recepcion::pintarDiferencias(KvDbGrid1().MsFlexGrid());
    const auto filas = recepcion::buscarDiferencias(sesion_.db(), codigoEnGrilla_);
    // A query that could not run has been reported; the page shown still tells.
    diferencias_ = filas ? !filas->empty() : enPagina;
    if (diferencias_)
        sesion_.ui().messageBox(QStringLiteral("Se detectaron diferencias en la recepción!!!"),
                                suite::vbInformation | suite::vbOKOnly, QStringLiteral("Aviso al Usuario"));
    return diferencias_;
}

void ControlCendral::ConsultarFecha() {
    const QString etiqueta = etiquetaFecha();
    AjustesConsultas& consultas = sesion_.consultas();
    consultas.gUsarMascarasConsultas = true;
    // The same file start-up writes: the name differs only in letter case,
    // which matters on a case-sensitive file system.
    consultas.gRutaMascaraConsultas =
        sesion_.utilidades().NormalizarCarpeta(sesion_.carpetaPrograma) + QStringLiteral("consultas.kvr");
    if (suite::equalsNoCase(etiqueta, QStringLiteral("FECHA"))) {
        QString actual = fecha_;
        fecha_ = sesion_.utilidades().PedirFecha(actual);
        emit fechaCambiada(fecha_);
        // A day picked is a day to see: the list loads as F9 loads it, and
        // takes the focus (Enter would then carry it on past the list).
        if (!fecha_.isEmpty()) {
            CargarTransmisiones();
            return;
        }
    }
    FechaTeclaAbajo(teclas::Enter);
}
