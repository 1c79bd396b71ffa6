/*
 * Runs an openpyxl script under the system Python in a child process and turns what it prints into
 * a JSON object for tests to inspect. The script walks every cell of the active sheet and every
 * column dimension. The C++ side only launches the script, waits for it and parses its standard
 * output. Any failure is answered with an object whose single member is error.
 */
#include "support/LectorLibro.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>

namespace lector {

namespace {

// Debian's interpreter: the first python3 on the PATH here lacks Debian's modules.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Dates become ISO text so that json.dumps can write them. Colours are reported as rgb, or by
// index or theme number, and a fill's colour is given only when the fill has a type.
const char* const kScript = R"PY(
import datetime, json, sys
from openpyxl import load_workbook

def valor(v):
    if isinstance(v, datetime.datetime):
        return v.isoformat()
    return v

def color(c):
    if c is None:
        return None
    if c.type == 'rgb':
        return c.rgb
    if c.type == 'indexed':
        return 'indexed:%d' % c.indexed
    if c.type == 'theme':
        return 'theme:%d' % c.theme
    return None

wb = load_workbook(sys.argv[1])
ws = wb.active
out = {
    'sheet': ws.title,
    'max_row': ws.max_row,
    'max_column': ws.max_column,
    'default_row_height': ws.sheet_format.defaultRowHeight,
    'cells': {},
    'columns': {},
}
for row in ws.iter_rows():
    for c in row:
        b = c.border
        out['cells'][c.coordinate] = {
            'value': valor(c.value),
            'type': c.data_type,
            'number_format': c.number_format,
            'fill': color(c.fill.fgColor) if c.fill.fill_type else None,
            'fill_type': c.fill.fill_type,
            'font_color': color(c.font.color),
            'size': c.font.sz,
            'border': {'left': b.left.style, 'right': b.right.style,
                       'top': b.top.style, 'bottom': b.bottom.style},
        }
for letter, d in ws.column_dimensions.items():
    out['columns'][letter] = {'min': d.min, 'max': d.max, 'width': d.width, 'size': d.font.sz}
print(json.dumps(out))
)PY";

}  // namespace

QJsonObject leerLibro(const QString& archivo) {
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Inherited Python variables are dropped so the interpreter loads its own modules and not
    // those set in the caller's environment.
    entorno.remove(QStringLiteral("PYTHONHOME"));
    entorno.remove(QStringLiteral("PYTHONPATH"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kScript), archivo});
    // A run that lasts over a minute, crashes or exits non-zero yields an error holding the
    // process's message and its standard error.
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return {{QStringLiteral("error"), QStringLiteral("%1 no pudo leer el libro: %2%3")
                                              .arg(kPython, proceso.errorString(),
                                                   QString::fromUtf8(proceso.readAllStandardError()))}};
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(proceso.readAllStandardOutput(), &error);
    // Output that is not a JSON object is reported with the parser's message.
    if (!json.isObject()) return {{QStringLiteral("error"), error.errorString()}};
    return json.object();
}

}  // namespace lector
