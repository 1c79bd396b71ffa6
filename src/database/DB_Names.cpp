// Field-type classes, values as SQL literals, and the decoration of object names.
#include "database/DB_Dll.h"

#include "suitelib/Text.h"

#include <cmath>

namespace {

using namespace ado;

// Raised when a name cannot be split as asked: stSTF wanting a part before a dot that is not
// there, an arrow at position 0, or a lone "[".
[[noreturn]] void cortePorFuera() {
    throw AdoError(errInvalidCall, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("DB_Dll"));
}

// A currency amount (four decimals) written with "." and no needless zeros.
QString importeComoTexto(double v) {
    // Rounded to four decimals, then trailing zeros and a bare point are cut: 12.5 gives "12.5000"
    // then "12.5", 3 gives "3", and -0.00001 gives "-0", written as "0".
    QString t = QString::number(std::round(v * 10000.0) / 10000.0, 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

}  // namespace

bool DB_Dll::adodate(int Qtype) {
    switch (Qtype) {
    case adDate: case adFileTime: case adDBDate: case adDBTime: case adDBTimeStamp: case adDBFileTime:
        return true;
    default:
        return false;
    }
}

bool DB_Dll::ADOText(int Qtype) {
    switch (Qtype) {
    case adBSTR: case adChar: case adWChar: case adVarChar: case adLongVarChar: case adVarWChar: case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

bool DB_Dll::ADONumeric(int Qtype) {
    switch (Qtype) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adDecimal: case adTinyInt:
    case adUnsignedTinyInt: case adUnsignedSmallInt: case adUnsignedInt: case adBigInt: case adUnsignedBigInt:
    case adNumeric:
        return true;
    default:
        return false;
    }
}

bool DB_Dll::ADOCurrency(int Qtype) { return Qtype == adCurrency; }

bool DB_Dll::ADOBoolean(int Qtype) { return Qtype == adBoolean; }

QString DB_Dll::ADOComilla(int Qtype) {
    // One quote for the date and text families, none for numbers, currency, booleans or any other
    // type.
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

// Tipo is a quote as ADOComilla gives it, or "@" for currency; only currency refuses a null, any
// other marker turns it into the word NULL.
QVariant DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo) const {
    const bool nulo = !Valor.isValid() || Valor.isNull();
    if (Tipo == QLatin1String("@")) {
        if (nulo) throw AdoError(errInvalidUseOfNull, QStringLiteral("Invalid use of Null"), QStringLiteral("DB_Dll"));
        const double importe = util_.TextoAImporte(suite::displayText(Valor));
        return util_.Reemplazar(importeComoTexto(importe), QStringLiteral(","), QStringLiteral("."));
    }
    if (nulo) return QStringLiteral("NULL");
    if (Tipo == QLatin1String("'")) return QStringLiteral("'") + suite::displayText(Valor) + QStringLiteral("'");
    return suite::displayText(Valor);
}

QString DB_Dll::stSTF(QString& rsName, int rnPart) {
    const qsizetype punto = rsName.indexOf(QLatin1Char('.'));
    // With two dots the first part goes and rsName itself is rewritten: "a.b.c" becomes "b.c"
    // whatever rnPart is.
    if (punto >= 0 && rsName.indexOf(QLatin1Char('.'), punto + 1) >= 0) return StripOwner(rsName);
    // Nonzero rnPart asks for what follows the dot, or the whole name without one; zero asks for
    // what precedes it.
    if (rnPart != 0) return punto < 0 ? rsName : rsName.mid(punto + 1);
    if (punto < 0) cortePorFuera();
    return rsName.left(punto);
}

QString DB_Dll::AddBrackets(const QString& rObjName) {
    // Only a name with a space and no opening bracket is wrapped: "Mi Tabla" gives "[Mi Tabla]",
    // "Clientes" stays.
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QStringLiteral("[") + rObjName + QStringLiteral("]");
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) {
    const qsizetype flecha = rsTblName.indexOf(QStringLiteral("->"));
    if (flecha < 0) return rsTblName;
    if (flecha == 0) cortePorFuera();
    // The character just before the arrow goes too: "Cli ->Srv" gives "Cli".
    return rsTblName.left(flecha - 1);
}

QString DB_Dll::StripBrackets(const QString& rsObjName) {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    if (rsObjName.size() < 2) cortePorFuera();
    // Drops the first and last characters: "[Mi Tabla]" gives "Mi Tabla", "[]" an empty name.
    return rsObjName.mid(1, rsObjName.size() - 2);
}

QString DB_Dll::StripOwner(QString& rsTblName) {
    const qsizetype punto = rsTblName.indexOf(QLatin1Char('.'));
    // Changes the argument as well as returning it: "dbo.Clientes" becomes "Clientes"; a name
    // without a dot is left alone.
    if (punto >= 0) rsTblName = rsTblName.mid(punto + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) {
    // Windows paths as the suite writes them, and this system's own.
    const qsizetype barra = std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    // The folder without its last separator; a bare file name gives an empty string.
    return barra < 0 ? QString() : rsFileName.left(barra);
}
