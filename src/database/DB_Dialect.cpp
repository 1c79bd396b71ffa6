// Text rewriters: restricted synonyms for users who are not administrators,
// and the SQL Server constructs that Oracle spells differently.
#include "database/DB_Dll.h"

#include "suitelib/Text.h"

namespace {

using suite::containsNoCase;
using suite::indexOfNoCase;
using suite::replaceNoCase;

// Row limit: "SELECT TOP n ..." becomes a ROWNUM condition placed before GROUP BY / ORDER BY.
QString limiteFilas(const QString& texto) {
    const qsizetype posTop = indexOfNoCase(texto, QStringLiteral("top"));
    const QString antes = texto.left(posTop);
    const QString resto = texto.mid(posTop + 3).trimmed();
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    const QString limite = blanco < 0 ? resto : resto.left(blanco);
    QString cola = blanco < 0 ? QString() : resto.mid(blanco + 1);

    QString grupo, orden;
    if (const qsizetype g = indexOfNoCase(texto, QStringLiteral(" GROUP BY ")); g >= 0)
        grupo = texto.mid(g);
    else if (const qsizetype o = indexOfNoCase(texto, QStringLiteral("ORDER BY ")); o >= 0)
        orden = texto.mid(o);
    if (!grupo.trimmed().isEmpty()) cola = replaceNoCase(cola, grupo.trimmed(), QStringLiteral(" "));
    if (!orden.trimmed().isEmpty()) cola = replaceNoCase(cola, orden.trimmed(), QStringLiteral(" "));

    const QString condicion =
        (containsNoCase(texto, QStringLiteral(" WHERE ")) ? QStringLiteral(" AND ROWNUM <= ")
                                                           : QStringLiteral(" WHERE ROWNUM <= ")) +
        limite;
    const QString b = QStringLiteral(" ");
    return antes + b + cola + b + condicion + b + grupo + b + orden;
}

// Quoted day-month-year literals become TO_DATE(...). The scan walks the text
// as it was; the replacements go to the working copy.
QString literalesFecha(const QString& texto) {
    QString resultado = texto;
    for (qsizetype desde = 0;;) {
        const qsizetype abre = texto.indexOf(QLatin1Char('\''), desde);
        if (abre < 0) break;
        const qsizetype cierra = texto.indexOf(QLatin1Char('\''), abre + 1);
        if (cierra < 0)
            throw ado::AdoError(ado::errInvalidCall, QStringLiteral("Invalid procedure call or argument"),
                                QStringLiteral("DB_Dll"));
        const QString literal = texto.mid(abre + 1, cierra - abre - 1);
        if (suite::isDate(literal)) {
            if (const auto fecha = suite::parseDate(literal)) {
                resultado = replaceNoCase(resultado, QStringLiteral("'") + literal + QStringLiteral("'"),
                                          QStringLiteral("TO_DATE('") + fecha->date().toString(QStringLiteral("dd/MM/yyyy")) +
                                              QStringLiteral("','DD/MM/YYYY')"));
            }
        }
        desde = cierra + 1;
    }
    while (containsNoCase(resultado, QStringLiteral("TO_DATE(TO_DATE("))) {
        resultado = replaceNoCase(resultado, QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("));
        resultado = replaceNoCase(resultado, QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"),
                                  QStringLiteral("'DD/MM/YYYY')"));
    }
    return resultado;
}

// Empty-string comparisons after the first WHERE become IS NULL (Oracle stores '' as NULL).
QString vaciosANulo(const QString& texto) {
    QString resultado = texto;
    for (const QString& vacio : {QStringLiteral("= ''"), QStringLiteral("=''")}) {
        const qsizetype w = indexOfNoCase(resultado, QStringLiteral("WHERE "));
        resultado = resultado.left(w) + replaceNoCase(resultado.mid(w), vacio, QStringLiteral(" IS NULL "));
    }
    return resultado;
}

// The style 103 of a conversion to text becomes Oracle's day-month-year mask.
QString estiloFecha(const QString& texto) {
    QString resultado = texto;
    const QString mascara = QStringLiteral("'DD/MM/YYYY'");
    for (qsizetype pos = resultado.indexOf(QStringLiteral("103")); pos >= 0;) {
        qsizetype siguiente = pos + 3;
        const qsizetype parentesis = resultado.lastIndexOf(QLatin1Char('('), pos);
        if (parentesis >= 7 && suite::equalsNoCase(resultado.mid(parentesis - 7, 8), QStringLiteral("TO_CHAR("))) {
            resultado.replace(pos, 3, mascara);
            siguiente = pos + mascara.size();
        }
        pos = resultado.indexOf(QStringLiteral("103"), siguiente);
    }
    return resultado;
}

}  // namespace

QString DB_Dll::ORACLE_Dicc(const QString& Valor) const {
    if (!containsNoCase(gConnString, QStringLiteral("ORACLE"))) return Valor;
    if (util_.CantidadPalabras(Valor) <= 1)
        return suite::equalsNoCase(Valor, QStringLiteral("LEN")) ? QStringLiteral("LENGTH") : Valor;

    QString t = Valor;
    if (containsNoCase(t, QStringLiteral("top "))) t = limiteFilas(t);
    for (const char* len : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        t = replaceNoCase(t, QString::fromLatin1(len), QStringLiteral(" LENGTH("));
    t.replace(QLatin1Char('['), QLatin1Char('"')).replace(QLatin1Char(']'), QLatin1Char('"'));
    t = literalesFecha(t);
    t = replaceNoCase(t, QStringLiteral("Charindex"), QStringLiteral("InStr"));
    t = replaceNoCase(t, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    t = replaceNoCase(t, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
    if (containsNoCase(t, QStringLiteral("WHERE "))) t = vaciosANulo(t);
    t = estiloFecha(t);
    t = replaceNoCase(t, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    t = replaceNoCase(t, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
    return t;
}

QString DB_Dll::SS_TSinonimos(const QString& SQL) const {
    const QString marca = QStringLiteral("@Admin_");
    if (gEsAdmin) return replaceNoCase(SQL, marca, QString());

    struct Sinonimo {
        const char* tabla;
        const char* restringida;
        int formas;
    };
    static const Sinonimo tabla[] = {
        {"MA_CUENTAS", "SS_MA_CUENTAS", 6},
        {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO", 5},
        {"MV_ASIENTOS", "SS_MV_ASIENTOS", 5},
        {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS", 5},
        {"V_TA_CAJAS", "SS_V_TA_CAJAS", 5},
        {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO", 5},
        {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO", 5},
    };
    // Character before and after the name, in the order the shapes are tried.
    static const std::pair<char, char> formas[] = {{' ', ' '}, {'(', ' '}, {' ', '.'},
                                                   {'(', '.'}, {',', '.'}, {'{', '.'}};
    QString s = SQL;
    for (const Sinonimo& fila : tabla) {
        for (int i = 0; i < fila.formas; ++i) {
            const QChar antes = QLatin1Char(formas[i].first), despues = QLatin1Char(formas[i].second);
            s = replaceNoCase(s, antes + QString::fromLatin1(fila.tabla) + despues,
                              antes + QString::fromLatin1(fila.restringida) + despues);
        }
        if (qstrcmp(fila.tabla, "MA_CUENTAS") == 0)
            s = replaceNoCase(s, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    return replaceNoCase(s, marca, QString());
}
