// The list dialog's actions: keys in the list, quantities, the missing-stock
// record, accept, cancel and unload.
#include "lookup/Lib_FrmCons3.h"

#include "database/DB_Dll.h"
#include "database/LiteralFecha.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

#include <QLocale>

namespace {

enum Tecla : int {
    kBackspace = 8, kEnter = 13, kEspacio = 32, kInsert = 45, kSupr = 46,
    kNumpad0 = 96, kNumpad9 = 105, kMultiplicar = 106, kSumar = 107, kSeparador = 108,
    kRestar = 109, kDecimal = 110, kDividir = 111, kF1 = 112, kF12 = 123, kF14 = 125,
};

// IndiceColumna finds this header ignoring case and surrounding spaces.
const QString kColumnaCantidad = QStringLiteral("**Cantidad**");

// An operator's number: digits with "." or "," as the decimal separator.
std::optional<double> numeroDe(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Commas become dots only when no dot is present, so "1,5" reads as 1.5.
    if (!t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

bool Lib_FrmCons3::ListView1_KeyDown(int KeyCode, int Shift) {
    const bool conShift = (Shift & 1) != 0;
    // The key is tried again when DialogoError answers vbRetry. Any other answer consumes it.
    for (;;) {
        try {
            // In checkbox mode, Space is left to the list.
            if (KeyCode == kEspacio && listaCheckboxes_) return false;  // the list toggles the check itself
            if (KeyCode == kEnter) {
                CmdAceptar_Click();
                return true;
            }
            // Shift+Insert asks for a quantity, and plain Insert adds 1.
            if (KeyCode == kInsert && UsaCantidades) {
                if (conShift)
                    cantidadPedida();
                else
                    cantidadSumar(1);
                return true;
            }
            // Delete subtracts 1. Shift+Delete is passed on.
            if (KeyCode == kSupr && UsaCantidades && !conShift) {
                cantidadSumar(-1);
                return true;
            }
            if (KeyCode == kF12) {
                // Outside article lists, F12 is passed on.
                if (!articulos_) return false;
                FaltanteStock();
                return true;
            }
            if ((KeyCode >= 47 && KeyCode <= 93) || (KeyCode >= kNumpad0 && KeyCode <= kF14) ||
                KeyCode == kBackspace || KeyCode == kEspacio) {
                // Within the typing ranges, keys from F1 up and the separator key add nothing.
                if (KeyCode >= kF1 || KeyCode == kSeparador) return false;  // function keys add nothing
                agregarACaja(KeyCode);
                return true;
            }
            return false;
        } catch (const ado::AdoError& e) {
            const int r = util_.DialogoError(e, {}, QStringLiteral("ListView1_KeyDown"));
            if (r != suite::vbRetry) return true;
        }
    }
}

// A key typed in the list goes to the current search box, which takes the focus.
void Lib_FrmCons3::agregarACaja(int KeyCode) {
    // An out-of-range current box falls back to box 0, which always exists.
    if (cajaActual_ < 0 || cajaActual_ >= static_cast<int>(cajas_.size())) cajaActual_ = 0;
    QString& texto = cajas_[cajaActual_].Text;
    if (KeyCode == kBackspace) {
        // On an empty box, the backspace does nothing.
        texto.chop(1);
    } else if (KeyCode >= kNumpad0 && KeyCode <= kNumpad9) {
        // Keypad digits map to '0'..'9'; 101 gives '5'.
        texto += QChar(u'0' + (KeyCode - kNumpad0));
    } else if (KeyCode >= kMultiplicar && KeyCode <= kDividir) {
        static const char16_t teclado[] = {u'*', u'+', 0, u'-', u'.', u'/'};
        // The table is indexed from kMultiplicar. The separator's slot is 0 and adds nothing.
        const char16_t c = teclado[KeyCode - kMultiplicar];
        if (c) texto += QChar(c);
    } else {
        // Any other code is added as the character with that code.
        texto += QChar(KeyCode);
    }
    emit cajaCambiada(cajaActual_);
    emit focoACaja(cajaActual_);
    // The key then runs the same incremental search as typing in the box.
    Busqueda(cajaActual_);
}

// Shift+Insert: the quantity typed for the selected row.
void Lib_FrmCons3::cantidadPedida() {
    const int col = IndiceColumna(kColumnaCantidad);
    if (col == 0 || seleccionada_ < 0) return;
    const std::optional<QString> respuesta = ui_.inputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                          QStringLiteral("Carga de Datos"), valorEn(seleccionada_, col));
    if (!respuesta) return;  // cancelled: nothing changes
    FilaConsulta& fila = filas_[seleccionada_];
    while (fila.textos.size() < col) fila.textos << QString();
    // Anything but a number leaves the cell as it was.
    if (const std::optional<double> v = numeroDe(*respuesta)) fila.textos[col - 1] = QString::number(*v, 'f', 2);
    // The row is checked once the prompt is answered, even when the answer is not a number.
    fila.Checked = true;
    emit filaCambiada(seleccionada_);
}

// Insert and Delete: one more or one less of the selected row.
void Lib_FrmCons3::cantidadSumar(double delta) {
    const int col = IndiceColumna(kColumnaCantidad);
    if (col == 0 || seleccionada_ < 0) return;
    FilaConsulta& fila = filas_[seleccionada_];
    while (fila.textos.size() < col) fila.textos << QString();
    // The cell's leading number plus delta is written with one decimal, so "2.00" plus 1 becomes
    // "3.0".
    const double v = suite::leadingNumber(fila.textos[col - 1]) + delta;
    fila.textos[col - 1] = QString::number(v, 'f', 1);
    // Adding checks the row. Subtracting down to zero or below unchecks it and writes "0.00":
    // "1.0" minus 1 gives "0.00". Above zero, the check stays.
    if (delta > 0) {
        fila.Checked = true;
    } else if (v <= 0) {
        fila.Checked = false;
        fila.textos[col - 1] = QStringLiteral("0.00");
    }
    emit filaCambiada(seleccionada_);
}

void Lib_FrmCons3::FaltanteStock() {
    if (!articulos_ || seleccionada_ < 0) return;
    const int colCodigo = IndiceColumna(QStringLiteral("idarticulo"));
    const int colDescripcion = IndiceColumna(QStringLiteral("Descripcion"));
    // Both columns are found by their header names. The description is optional.
    if (colCodigo == 0) return;  // no article code to report
    const QString codigo = valorEn(seleccionada_, colCodigo);
    const QString descripcion = colDescripcion ? valorEn(seleccionada_, colDescripcion) : QString();
    const int r = ui_.messageBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QStringLiteral(" ") +
                                     descripcion.trimmed() + QStringLiteral("\r\n") +
                                     QStringLiteral("como un faltante de stock?"),
                                 suite::vbYesNo + suite::vbQuestion, QStringLiteral("Atención!"));
    if (r != suite::vbYes) return;
    // Written in the engine's own form: a day-month text would be read
    // month first by a session in another language.
    QDateTime ahora = db_.clock();
    const QTime hora = ahora.time();
    // Milliseconds are dropped, so the stored time has whole seconds.
    ahora.setTime(QTime(hora.hour(), hora.minute(), hora.second()));
    // Each text is quoted with sqlQuote. The code goes through TextoDisplay with 25.
    db_.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
                           literalFecha(ahora, db_.dialecto()) + QStringLiteral(",'") +
                           suite::sqlQuote(util_.TextoDisplay(codigo, 25)) +
                           QStringLiteral("','") + suite::sqlQuote(descripcion.trimmed()) + QStringLiteral("','") +
                           suite::sqlQuote(db_.gUsuario) + QStringLiteral("')"));
}

void Lib_FrmCons3::CmdAceptar_Click() {
    const bool seguir = suite::runSteps(
        {[&] {
            // Valores is recreated after a cancel has reset it.
            if (!Valores) Valores = nuevaColeccion();
            if (CheckBoxes) {
                // Without a return field, the first header is used. A field matching no column
                // gives an empty value for each checked row.
                if (CampoDevuelto.isEmpty() && !columnas_.empty()) CampoDevuelto = columnas_[0].Text;
                const int col = IndiceColumna(CampoDevuelto);
                for (size_t f = 0; f < filas_.size(); ++f)
                    if (filas_[f].Checked) Valores->append(valorEn(static_cast<int>(f), col));
            } else if (seleccionada_ >= 0) {
                // A name that matches no column repeats the last value taken.
                QString valor;
                if (CmpsDevueltos) {
                    for (const QVariant& nombre : *CmpsDevueltos) {
                        if (const int col = IndiceColumna(nombre.toString())) valor = valorEn(seleccionada_, col);
                        Valores->append(valor);
                    }
                }
                if (!CampoDevuelto.trimmed().isEmpty())
                    if (const int col = IndiceColumna(CampoDevuelto)) valor = valorEn(seleccionada_, col);
                ValorDevuelto = valor;
            }
        }},
        [this](const ado::AdoError& e) { return util_.DialogoError(e, {}, QStringLiteral("CmdAceptar_Click")); });
    // When the step failed, the dialog stays open.
    if (!seguir) return;
    ocultarse();
}

void Lib_FrmCons3::CmdCancelar_Click() {
    // Clearing all results lets the caller tell a cancel from a pick.
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    ocultarse();
}

void Lib_FrmCons3::ocultarse() {
    oculto_ = true;
    emit ocultar();
}

void Lib_FrmCons3::Form_Unload() {
    try {
        // An error while saving widths is shown, and the unload still clears the list.
        GrabarAnchos();
    } catch (const ado::AdoError& e) {
        ui_.messageBox(e.Description(), suite::vbCritical, QStringLiteral("Aviso al Operador"));
    } catch (const std::exception& e) {
        ui_.messageBox(QString::fromLocal8Bit(e.what()), suite::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    filas_.clear();
    seleccionada_ = -1;
    cargado_ = false;
    emit recargada();
}
