// The SQL Server -> SQLite rewrite, with and without the paging shortcut:
// - the content of every quoted literal and name comes through unchanged
//   (a day-month-year date literal becomes the same day in ISO form; the
//   rewrite adds only its own literals: 'now', 'localtime', strftime patterns);
// - the plain rewrite of its own output changes nothing, and its length grows at
//   most in proportion to the statement's (nested calls must not multiply it);
// - a statement SQLite prepares as written still prepares after the rewrite,
//   or fails with an error the program maps to a known meaning (207, 208,
//   0x80040E14), never another one.
#include "BaseSqlite.h"
#include "Comprobar.h"
#include "Lexico.h"

#include "ado/AdoError.h"
#include "ado/ErrorMapping.h"
#include "ado/SqliteDialect.h"
#include "ado/SqliteKeys.h"

#include <QRegularExpression>
#include <QSet>

using ado::sql::Kind;
using ado::sql::Token;

namespace {

const fuzz::BaseSqlite& base() {
    static const fuzz::BaseSqlite b;
    return b;
}

// The ISO day a day-month-year literal names, as the rewrite must write it
// (two-digit years as SQL Server reads them: 1950-2049). Empty for other text.
QString diaIso(const QString& literal) {
    static const QRegularExpression dmy(QStringLiteral(R"(^\s*([0-9]{1,2})([/-])([0-9]{1,2})\2([0-9]{4}|[0-9]{2})(\s|$))"));
    const QRegularExpressionMatch m = dmy.match(literal);
    if (!m.hasMatch()) return {};
    int anio = m.captured(4).toInt();
    if (m.capturedLength(4) == 2) anio += anio <= 49 ? 2000 : 1900;
    return QStringLiteral("%1-%2-%3")
        .arg(anio, 4, 10, QLatin1Char('0'))
        .arg(m.captured(3).toInt(), 2, 10, QLatin1Char('0'))
        .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'));
}

bool propioDeLaReescritura(const QString& literal) {
    static const QRegularExpression patron(QStringLiteral(R"(^(%[dmyYHMS][/.:\- T]?)+$)"));
    return literal == u"now" || literal == u"localtime" || patron.match(literal).hasMatch();
}

// Names the rewrite may drop: the dbo owner (in any case, as SQL Server reads
// it), DELETE's alias, a transaction's name.
QSet<QString> nombresQuePuedenIrse(const QList<Token>& tokens) {
    QSet<QString> fuera{QStringLiteral("dbo")};
    QString anterior;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        if (t.kind == Kind::Name) {
            const QString a = anterior.toUpper();
            if (a == u"DELETE" || a == u"TRAN" || a == u"TRANSACTION") fuera << ado::sql::nameContent(t.text);
        }
        anterior = t.text;
    }
    return fuera;
}

void comprobarContenidos(const QString& entrada, const QList<Token>& tokensEntrada, const QString& salida) {
    const QList<Token> tokensSalida = ado::sql::tokenize(salida);
    const QString caso = entrada + QStringLiteral("\n=> ") + salida;
    COMPROBAR(fuzz::lexicoCerrado(tokensSalida), caso);

    const QStringList litEntrada = fuzz::literales(tokensEntrada);
    const QStringList litSalida = fuzz::literales(tokensSalida);
    QSet<QString> diasEntrada;
    for (const QString& l : litEntrada) {
        const QString dia = diaIso(l);
        if (!dia.isEmpty()) diasEntrada << dia;
        COMPROBAR(litSalida.contains(l) || !dia.isEmpty(), caso + QStringLiteral("\nperdido: '") + l + u'\'');
        if (!litSalida.contains(l)) {
            bool hallado = false;
            for (const QString& s : litSalida) hallado = hallado || s.startsWith(dia);
            COMPROBAR(hallado, caso + QStringLiteral("\nfecha sin su día ISO: '") + l + u'\'');
        }
    }
    for (const QString& l : litSalida) {
        const bool iso = diasEntrada.contains(l.left(10));
        COMPROBAR(litEntrada.contains(l) || iso || propioDeLaReescritura(l), caso + QStringLiteral("\nagregado: '") + l + u'\'');
    }

    const QStringList nomEntrada = fuzz::nombres(tokensEntrada);
    const QStringList nomSalida = fuzz::nombres(tokensSalida);
    const QSet<QString> pueden = nombresQuePuedenIrse(tokensEntrada);
    for (const QString& n : nomEntrada)
        COMPROBAR(nomSalida.contains(n) || pueden.contains(n) || n.compare(u"dbo", Qt::CaseInsensitive) == 0,
                  caso + QStringLiteral("\nnombre perdido: ") + n);
    for (const QString& n : nomSalida)
        COMPROBAR(nomEntrada.contains(n), caso + QStringLiteral("\nnombre agregado: ") + n);
}

bool errorConocido(const fuzz::Preparacion& p) {
    const ado::Error e = ado::detail::sqliteError(p.mensaje, p.codigo, QStringLiteral("SQLite"));
    return e.NativeError == 207 || e.NativeError == 208 || e.Number == ado::hrCommandText;
}

void comprobarPreparacion(const QString& entrada, const QString& salida) {
    const fuzz::Preparacion antes = base().preparar(entrada);
    if (!antes.ok || !antes.restoVacio) return;
    const fuzz::Preparacion despues = base().preparar(salida);
    COMPROBAR(despues.ok || errorConocido(despues),
              entrada + QStringLiteral("\n=> ") + salida + QStringLiteral("\nSQLite: ") + despues.mensaje);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString entrada = fuzz::texto(data, size);
    const QList<Token> tokens = ado::sql::tokenize(entrada);
    sqlite3* lite = base().handle();
    const ado::UniqueKeyCheck claves = [lite](const QString& t, const QString& c) {
        return ado::detail::sqliteUniqueKey(lite, t, c);
    };
    const QString plana = ado::toSqliteDialect(entrada);
    const QString paginada = ado::toSqliteDialect(entrada, claves);
    for (const QString& salida : {plana, paginada})
        COMPROBAR(salida.size() <= 16 * entrada.size() + 256, entrada + QStringLiteral("\n=> %1 caracteres").arg(salida.size()));
    // An unclosed literal runs to the end of the text: whatever follows it in
    // the rewrite lands inside it, and neither engine accepts the statement.
    if (!fuzz::lexicoCerrado(tokens)) return 0;

    for (const QString& salida : {plana, paginada}) {
        comprobarContenidos(entrada, tokens, salida);
        comprobarPreparacion(entrada, salida);
    }
    // The OFFSET form orders the key as stored on purpose, which a second
    // plain rewrite would change; a statement cut short (a "(" without its
    // ")") or with a TOP out of place is refused by both engines, rewritten
    // or not; an ordering among a function's arguments is refused by SQL
    // Server, and by SQLite in the functions the rewrite writes, as is a
    // TRAN taken for a transaction's name.
    if (fuzz::parentesisCerrados(tokens) && !fuzz::topFueraDeLugar(tokens) && !fuzz::ordenEnArgumentos(tokens) &&
        !fuzz::tranRepetido(tokens)) {
        const QString otraVez = ado::toSqliteDialect(plana);
        COMPROBAR(otraVez == plana, entrada + QStringLiteral("\n=> ") + plana + QStringLiteral("\n=> ") + otraVez);
    }
    return 0;
}
