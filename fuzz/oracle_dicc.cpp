// ORACLE_Dicc on an Oracle connection:
// - a statement with an unclosed literal fails with error 5, any other never fails;
// - every literal comes through unchanged, except a date, which reaches
//   TO_DATE as the same day (and time); the empty text compared after WHERE
//   becomes IS NULL;
// - every bracketed name comes through with its content, bare or quoted;
// - parentheses stay balanced, the text grows at most in proportion to the
//   statement, and translating the translation changes nothing.
#include "Comprobar.h"
#include "Lexico.h"

#include "ado/AdoError.h"
#include "database/DB_Dll.h"
#include "suitelib/ScriptedInteraction.h"
#include "suitelib/SuiteLib.h"
#include "suitelib/Text.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>

using ado::sql::Kind;
using ado::sql::Token;

namespace {

suite::ScriptedInteraction& ui() {
    static suite::ScriptedInteraction u;
    return u;
}

DB_Dll& oracle() {
    static const std::unique_ptr<DB_Dll> db = [] {
        auto d = std::make_unique<DB_Dll>(ui());
        d->gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL1;User Id=u;Password=p;");
        return d;
    }();
    return *db;
}

// The text TO_DATE receives for a date literal: the day, and the time when the literal has one.
QString textoFecha(const QString& literal) {
    const auto momento = suite::parseDate(literal);
    if (!momento) return {};
    return literal.contains(u':') ? momento->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                  : momento->date().toString(QStringLiteral("dd/MM/yyyy"));
}

bool propioDeLaTraduccion(const QString& literal) {
    return literal == u"DD/MM/YYYY" || literal == u"DD/MM/YYYY HH24:MI:SS";
}

void comprobar(const QString& entrada, const QList<Token>& tokensEntrada, const QString& salida) {
    const QList<Token> tokensSalida = ado::sql::tokenize(salida);
    const QString caso = entrada + QStringLiteral("\n=> ") + salida;
    COMPROBAR(fuzz::lexicoCerrado(tokensSalida), caso);
    if (fuzz::parentesisCerrados(tokensEntrada)) COMPROBAR(fuzz::parentesisCerrados(tokensSalida), caso);

    const QStringList litEntrada = fuzz::literales(tokensEntrada);
    const QStringList litSalida = fuzz::literales(tokensSalida);
    QSet<QString> fechas;
    for (const QString& l : litEntrada) {
        const QString f = textoFecha(l);
        if (!f.isEmpty()) fechas << f;
        COMPROBAR(litSalida.contains(l) || litSalida.contains(f) || l.isEmpty(),
                  caso + QStringLiteral("\nperdido: '") + l + u'\'');
    }
    for (const QString& l : litSalida)
        COMPROBAR(litEntrada.contains(l) || fechas.contains(l) || propioDeLaTraduccion(l),
                  caso + QStringLiteral("\nagregado: '") + l + u'\'');

    QSet<QString> palabrasSalida;
    for (const Token& t : tokensSalida)
        if (t.kind == Kind::Word) palabrasSalida << t.text;
    const QStringList nomSalida = fuzz::nombres(tokensSalida);
    const QStringList nomEntrada = fuzz::nombres(tokensEntrada);
    for (const QString& n : nomEntrada)
        COMPROBAR(nomSalida.contains(n) || palabrasSalida.contains(n), caso + QStringLiteral("\nnombre perdido: ") + n);
    for (const QString& n : nomSalida)
        COMPROBAR(nomEntrada.contains(n), caso + QStringLiteral("\nnombre agregado: ") + n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString entrada = fuzz::texto(data, size);
    const QList<Token> tokens = ado::sql::tokenize(entrada);
    bool literalAbierto = false;
    for (const Token& t : tokens)
        literalAbierto = literalAbierto || (t.kind == Kind::String && t.text != ado::sql::stringLiteral(ado::sql::stringContent(t.text)));
    const bool unaPalabra = suite::LibUtilidades(ui()).CantidadPalabras(entrada) <= 1;

    QString salida;
    try {
        salida = oracle().ORACLE_Dicc(entrada);
    } catch (const ado::AdoError& e) {
        COMPROBAR(literalAbierto && e.Number() == ado::errInvalidCall, entrada + QStringLiteral("\n") + e.Description());
        return 0;
    }
    COMPROBAR(!literalAbierto || unaPalabra, entrada + QStringLiteral("\n=> ") + salida);
    if (unaPalabra) {
        COMPROBAR(salida == (suite::equalsNoCase(entrada, QStringLiteral("LEN")) ? QStringLiteral("LENGTH") : entrada), salida);
        return 0;
    }
    COMPROBAR(salida.size() <= 16 * entrada.size() + 256, entrada + QStringLiteral("\n=> %1 caracteres").arg(salida.size()));
    if (!fuzz::lexicoCerrado(tokens)) return 0;
    comprobar(entrada, tokens, salida);
    // Refused by both engines, translated or not: a TOP out of place, a "(" without its ")".
    if (fuzz::topFueraDeLugar(tokens) || !fuzz::parentesisCerrados(tokens)) return 0;
    const QString otraVez = oracle().ORACLE_Dicc(salida);
    COMPROBAR(otraVez == salida, entrada + QStringLiteral("\n=> ") + salida + QStringLiteral("\n=> ") + otraVez);
    return 0;
}
