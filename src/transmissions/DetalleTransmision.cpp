// The detail of the selected exchange, the reception check and the CONSULTAR action.
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/BotonesHerrabar.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"

namespace {

constexpr long kPaginaDetalle = 100;
constexpr long kColorDiferencia = 65280;  // pure green

// Received against reported: Registros / RegistrosEnviados, Importe / ImporteEnviado.
constexpr int kRegistros = 6;
constexpr int kRegistrosEnviados = 8;
constexpr int kImporte = 7;
constexpr int kImporteEnviado = 9;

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
    }
    return *grilla_;
}

void ControlCendral::MostrarDetalle(const ItemLista* item) {
    diferencias_ = false;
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
    FlexGrid& g = KvDbGrid1().MsFlexGrid();
    const auto pintar = [&](int fila, int a, int b) {
        g.SetRow(fila);
        g.SetCol(a);
        g.SetCellBackColor(kColorDiferencia);
        g.SetCol(b);
        g.SetCellBackColor(kColorDiferencia);
    };
    // The texts as the grid shows them: 10 and 10.00 differ.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!suite::equalsNoCase(g.TextMatrix(r, kRegistros), g.TextMatrix(r, kRegistrosEnviados))) {
            pintar(r, kRegistros, kRegistrosEnviados);
            diferencias_ = true;
        }
        if (!suite::equalsNoCase(g.TextMatrix(r, kImporte), g.TextMatrix(r, kImporteEnviado))) {
            pintar(r, kImporte, kImporteEnviado);
            diferencias_ = true;
        }
    }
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
    }
    FechaTeclaAbajo(teclas::Enter);
}
