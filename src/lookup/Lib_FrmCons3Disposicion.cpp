// The list dialog's layout (search boxes over the columns, the strip, the
// scroll bar, the buttons) and the column widths remembered per table in
// CONSULTASLEN.KVR.
#include "lookup/Lib_FrmCons3.h"

#include "ado/AdoError.h"
#include "lookup/ArchivoAnchos.h"
#include "suitelib/Text.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

using suite::equalsNoCase;

namespace {

// The widths file and the auxiliary file that GrabarAnchos writes first and then moves into the
// widths file's place. Both live in the program folder.
const QString kArchivoAnchos = QStringLiteral("CONSULTASLEN.KVR");
const QString kArchivoAuxiliar = QStringLiteral("CONSULTASLEN.AUX");

// A width as the system writes a single-precision number, shortest form.
QString textoAncho(double ancho) {
    char buf[64];
    // With no precision given, to_chars in fixed form writes the shortest digits that read back as
    // the same float. So 1440.0 gives "1440", 1234.5 gives "1234.5", and 0.1 cast to float gives
    // "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(ancho), std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

[[noreturn]] void fallaArchivo(const QFile& f) {
    // Every failure while saving ends here, as an ado::AdoError numbered 75 that carries the
    // file's name and Qt's reason.
    throw ado::AdoError(75, QStringLiteral("Error de acceso a la ruta o al archivo: ") + f.fileName() +
                                QStringLiteral(" (") + f.errorString() + QStringLiteral(")"));
}

}  // namespace

// Lays the columns out left to right from their widths and fits the window to them. With widths
// 1000 and 1500, the lefts are 0 and 1000 and the boxes are 950 and 1450 wide. T is 2500, the list
// and strip are 2860, and the scroll maximum is nearbyint((2860 + 480) * 0.6) = 2004.
void Lib_FrmCons3::CalcularAncho() {
    double T = 0;
    for (size_t i = 0; i < columnas_.size(); ++i) {
        columnas_[i].Left = T;
        if (i < cajas_.size()) {
            cajas_[i].Left = columnas_[i].Left;
            cajas_[i].Width = columnas_[i].Width - 50;
        }
        T += columnas_[i].Width;
    }
    // These sizes only feed the scroll maximum and the window-width choice below. Form_Resize then
    // sets the final sizes from the window width.
    ListView1.Width = T + 360;
    picFields.Width = std::nearbyint(T) + 360;
    HScroll1.Width = T;
    HScroll1Max = picFields.Width <= 32700 ? std::nearbyint((picFields.Width + 480) * 0.6) : 32700;
    anchoNecesario_ = T + 360;
    // If the list would come within 360 of the screen width, the window is the screen less 480.
    // Otherwise it is the list plus 280, which is 3140 in the example.
    if (ListView1.Width + 360 >= anchoPantalla)
        ventana.Width = anchoPantalla - 480;
    else
        ventana.Width = ListView1.Width + 280;
    Form_Resize();  // a new window width resizes the window
}

void Lib_FrmCons3::Form_Resize() {
    const double W = ventana.Width;
    const double H = ventana.Height;
    // Heights follow the window height, with the button frame kept at the bottom. The widths
    // follow the window width and anchoNecesario_, ignoring their earlier values.
    picFields.Height = H - Frame1.Height - 480;
    ListView1.Height = picFields.Height - Frame1.Height - 600;
    // Never narrower than the columns: the boxes must stay over them when the strip scrolls.
    picFields.Width = std::max(W - kBordeAncho, anchoNecesario_);
    ListView1.Width = picFields.Width - 20;
    Frame1.Top = H - Frame1.Height - 420;
    HScroll1.Top = picFields.Height - HScroll1.Height - 120;
    HScroll1.Width = W - kBordeAncho;
    Frame1.Left = 0;
    Frame1.Width = W;
    CmdAceptar.Left = Frame1.Left + 100;
    CmdCancelar.Left = (Frame1.Width - CmdCancelar.Width) / 2;
    CmdNueva.Left = Frame1.Width - (CmdNueva.Width + 150);
    // With CmdNueva hidden, CmdCancelar takes its place at the right. If the two remaining buttons
    // plus 400 of margin do not fit the frame, both shrink to half the design width first.
    if (!CmdNuevaVisible) {
        if (CmdAceptar.Width + CmdCancelar.Width + 400 > Frame1.Width) {
            // Half of the design width, so that repeated resizes do not shrink it further.
            CmdAceptar.Width = kAnchoBoton / 2;
            CmdCancelar.Width = CmdAceptar.Width;
            CmdAceptar.Left = Frame1.Left + 100;
            CmdCancelar.Left = Frame1.Width - (CmdCancelar.Width + 150);
            CmdNueva.Left = CmdCancelar.Left;
        } else {
            CmdCancelar.Left = CmdNueva.Left;
        }
    }
    emit disposicionCambiada();
}

void Lib_FrmCons3::HScroll1_Change(double valor) {
    HScroll1Value = valor;
    // The strip moves while the boxes stay inside it. A value of 500 puts the strip's Left at
    // -500, so whatever lay 500 in now shows at the left edge.
    picFields.Left = -valor;
    emit disposicionCambiada();
}

void Lib_FrmCons3::setAnchoColumna(int columna, double ancho) {
    // A column index out of range changes nothing.
    if (columna < 0 || columna >= static_cast<int>(columnas_.size())) return;
    columnas_[columna].Width = ancho;
    cajaEnColumnas();
}

// The boxes follow the columns after the user drags a column border.
void Lib_FrmCons3::cajaEnColumnas() {
    // This is the same walk as CalcularAncho, but the window keeps its width and the scroll
    // maximum stays as it was.
    double T = 0;
    for (size_t i = 0; i < columnas_.size(); ++i) {
        columnas_[i].Left = T;
        if (i < cajas_.size()) {
            cajas_[i].Left = T;
            cajas_[i].Width = columnas_[i].Width - 50;
        }
        T += columnas_[i].Width;
    }
    anchoNecesario_ = T + 360;
    Form_Resize();
}

QString Lib_FrmCons3::archivoAnchos() const { return util_.NormalizarCarpeta(carpetaPrograma_) + kArchivoAnchos; }

void Lib_FrmCons3::LeerAnchos() {
    // The articles table shares the VT_MA_ARTICULOS entry. tabla_ itself is changed, so
    // GrabarAnchos later saves under that name too.
    if (equalsNoCase(tabla_, QStringLiteral("Stk_ma_articulos"))) tabla_ = QStringLiteral("VT_MA_ARTICULOS");
    QFile archivo(archivoAnchos());
    if (!archivo.exists()) return;
    // Any failure ends this step quietly; the widths applied so far stay.
    if (!archivo.open(QIODevice::ReadOnly)) return;
    // Each list stored for the table is applied in turn, so when there are several, the last one's
    // widths win. Each width is read with TextoAImporte, and each left follows from the column
    // before it.
    const QStringList listas = listasDeAnchos(archivo.readAll(), tabla_);
    archivo.close();
    for (const QString& lista : listas) {
        const QStringList anchos = anchosDeLista(lista);
        // Fewer widths than columns: the rest stay as built.
        for (size_t i = 0; i < columnas_.size() && i < static_cast<size_t>(anchos.size()); ++i) {
            const double w = util_.TextoAImporte(anchos[static_cast<qsizetype>(i)]);
            columnas_[i].Width = w;
            columnas_[i].Left = i == 0 ? 0 : columnas_[i - 1].Left + columnas_[i - 1].Width;
            if (i < cajas_.size()) {
                cajas_[i].Left = columnas_[i].Left;
                cajas_[i].Width = w;
            }
        }
    }
}

void Lib_FrmCons3::GrabarAnchos() {
    if (!GrabarCfg) return;
    const QString carpeta = util_.NormalizarCarpeta(carpetaPrograma_);
    QFile kvr(carpeta + kArchivoAnchos);
    // A missing widths file is created empty so that the read below has something to open.
    if (!kvr.exists()) {
        if (!kvr.open(QIODevice::WriteOnly)) fallaArchivo(kvr);
        kvr.close();
    }
    if (!kvr.open(QIODevice::ReadOnly)) fallaArchivo(kvr);
    const QByteArray contenido = kvr.readAll();
    kvr.close();

    QFile aux(carpeta + kArchivoAuxiliar);
    if (!aux.open(QIODevice::WriteOnly | QIODevice::Truncate)) fallaArchivo(aux);
    QString anchos;
    // Each width is followed by a bar, so widths 1000 and 1500.5 give "1000|1500.5|".
    for (const ColumnaConsulta& c : columnas_) anchos += textoAncho(c.Width) + QLatin1Char('|');
    const QByteArray salida = conListaDeAnchos(contenido, tabla_, anchos);
    // A short write throws just like a failed open. LeerAnchos, by contrast, fails quietly.
    if (aux.write(salida) != salida.size()) fallaArchivo(aux);
    aux.close();
    // The old file is removed first because QFile::rename does not replace an existing file.
    if (!kvr.remove()) fallaArchivo(kvr);
    if (!aux.rename(carpeta + kArchivoAnchos)) fallaArchivo(aux);
}
