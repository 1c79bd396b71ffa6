// The parameter string reader:
// - on any string, a value is a trimmed piece of the string without ";";
// - on a string written from given values (the input's ";"-separated parts),
//   each key gives its value back as given, every character kept but the
//   separator and the blanks around it, whatever the keys' letter case, the
//   blanks around "=", the keys that begin with another key's name
//   (@UsuarioLogeado before @Usuario) or an "=" inside the value.
#include "Comprobar.h"

#include "startup/Inicio.h"
#include "suitelib/Text.h"

namespace {

const QString kClaves[] = {QStringLiteral("@Server"), QStringLiteral("@DbName"), QStringLiteral("@Usuario"),
                           QStringLiteral("@Password")};

// The key in a letter case chosen by `semilla`.
QString enCaso(const QString& clave, uint semilla) {
    QString c = clave;
    for (qsizetype i = 0; i < c.size(); ++i)
        if ((semilla >> (i % 16)) & 1) c[i] = c[i].isUpper() ? c[i].toLower() : c[i].toUpper();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString s = fuzz::texto(data, size);
    for (const QString& clave : kClaves) {
        const QString v = LeerParametro(s, clave);
        COMPROBAR(!v.contains(u';') && v == v.trimmed() && (v.isEmpty() || s.contains(v)), s + QStringLiteral(" -> ") + v);
    }
    const QString servidor = NombreServidor(s);
    COMPROBAR(!servidor.contains(u':') && s.contains(servidor), servidor);

    // A string written from the input's parts.
    const QStringList valores = s.split(u';');
    for (const QString& v : valores)
        for (const QString& clave : kClaves)
            if (suite::containsNoCase(v, clave)) return 0;  // the first occurrence of a key is the one read
    const uint semilla = qHash(s);
    const QString blancos[] = {QString(), QStringLiteral(" "), QStringLiteral("  ")};
    QString cadena = QStringLiteral("@UsuarioLogeado=otro; @Menu=1;");
    for (int i = 0; i < 4; ++i) {
        const QString& b = blancos[(semilla >> (2 * i)) % 3];
        cadena += b + enCaso(kClaves[i], semilla >> i) + b + u'=' + valores.value(i);
        if (i < 3 || (semilla & 0x100)) cadena += u';';  // the last item may go without its ";"
    }
    for (int i = 0; i < 4; ++i) {
        const QString v = LeerParametro(cadena, kClaves[i]);
        COMPROBAR(v == valores.value(i).trimmed(), cadena + QStringLiteral("\n") + kClaves[i] + QStringLiteral(" -> [") + v +
                                                       QStringLiteral("] <> [") + valores.value(i).trimmed() + u']');
    }
    return 0;
}
