#include "suitelib/SuiteLib.h"

#include "suitelib/Pantalla.h"
#include "suitelib/Text.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace suite {

namespace {

// A number typed by a person or printed by the database: "1234.56",
// "1234,56", "1.234,56" and "1,234.56" all name the same amount. When both
// marks appear the later one is the decimal separator; a single mark that
// occurs more than once only groups thousands.
double amountOf(const QString& text) {
    QString t = text.trimmed();
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    if (dot >= 0 && comma >= 0) {
        const QChar group = dot > comma ? QLatin1Char(',') : QLatin1Char('.');
        t.remove(group);
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (comma >= 0) {
        if (t.count(QLatin1Char(',')) > 1)
            t.remove(QLatin1Char(','));
        else
            t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0 && t.count(QLatin1Char('.')) > 1) {
        t.remove(QLatin1Char('.'));
    }
    return leadingNumber(t);
}

}  // namespace

QString LibUtilidades::NormalizarCarpeta(const QString& folder) const {
    if (folder.isEmpty())
        return QStringLiteral("./");
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    // A folder written the Windows way keeps its own separator.
    const bool backslashes = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'));
    return folder + (backslashes ? QLatin1Char('\\') : QLatin1Char('/'));
}

QVariant LibUtilidades::NullSafe(const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant(QString(QLatin1String("")));
    return value;
}

QString LibUtilidades::QuitarCaracteres(const QString& text, QChar c1, std::optional<QChar> c2,
                                        std::optional<QChar> c3) const {
    QString result = text;
    result.remove(c1);
    if (c2)
        result.remove(*c2);
    if (c3)
        result.remove(*c3);
    return result;
}

QString LibUtilidades::Reemplazar(const QString& text, const QString& find, const QString& repl) const {
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, repl);
}

QString LibUtilidades::Reemplazar2(const QString& text, const QString& find, const QString& repl) const {
    return Reemplazar(text, find, repl);
}

double LibUtilidades::TextoAImporte(const QString& text) const {
    // Currency keeps four decimals; halves go to the even neighbour as the
    // suite's currency conversion rounds.
    const double value = std::nearbyint(amountOf(text) * 10000.0) / 10000.0;
    return value == 0.0 ? 0.0 : value;
}

long long LibUtilidades::TextoAEntero(const QString& text) const {
    const double value = std::nearbyint(amountOf(text));
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

int LibUtilidades::CantidadPalabras(const QString& text) const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return static_cast<int>(text.split(blanks, Qt::SkipEmptyParts).size());
}

QString LibUtilidades::TextoDisplay(const QVariant& value, int length) const {
    const QString text = displayText(value);
    if (length < 0)
        return text;
    return text.left(length).leftJustified(length, QLatin1Char(' '));
}

int LibUtilidades::DialogoError(const ado::AdoError& error, const QString& extra, const QString& routine) const {
    QString text = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number()) +
                   QStringLiteral(") ") + error.Description().trimmed();
    if (!extra.isEmpty())
        text += QStringLiteral("\r\n") + extra;
    QString title = error.Source();
    if (!routine.isEmpty())
        title += QStringLiteral(" - ") + routine;
    title += QStringLiteral(" Aviso al operador!!! ");
    const int answer = ui_.messageBox(text, vbAbortRetryIgnore + vbCritical, title);
    return answer == vbRetry || answer == vbIgnore ? answer : vbAbort;
}

// The program relies on no visible effect of the form set-up and reset:
// Qt windows already take the desktop's font and colours.
void LibUtilidades::ConfigurarFormulario(QWidget*, int) const {}

void LibUtilidades::Reset(int) const {}

QString LibUtilidades::PedirFecha(QString& text) const {
    text = ui_.datePrompt(text);
    return text;
}

void LibCampos::InicializarCampos(QWidget*) const {}

// Enter in a one-line field moves on to the next field, as Tab does; the
// window installs how (Pantalla.h).
void LibCampos::CampoKeyDown(int keyCode) const {
    if (keyCode == 13) pasarAlSiguienteCampo();
}

QChar LibCampos::FiltroTecla(QWidget*, QChar typed) const {
    // Control characters other than backspace have no place in a field.
    if (typed.unicode() < 0x20 && typed.unicode() != 0x08)
        return QChar(0);
    if (typed.unicode() == 0x7F)
        return QChar(0);
    return typed;
}

void LibProgreso::Abrir(const QString& caption, bool) {
    ui_.progressOpen(caption);
    open_ = true;
}

void LibProgreso::Actualizar(bool& cancel, const QString& line1, const QString& line2, const QString& line3) {
    if (!open_)
        Abrir(QString());
    cancel = ui_.progressUpdate(line1, line2, line3);
}

void LibProgreso::Cerrar() {
    if (!open_)
        return;
    ui_.progressClose();
    open_ = false;
}

void LibDialogoArchivo::Mostrar() {
    const std::optional<QString> chosen = ui_.openFile(title_, filter_);
    cancelled_ = !chosen.has_value();
    fileName_ = chosen.value_or(QString());
}

}  // namespace suite
