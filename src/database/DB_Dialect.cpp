// Text rewriters: restricted synonyms for users who are not administrators,
// and the SQL Server constructs that Oracle spells differently.
#include "database/DB_Dll.h"

#include "database/TraduccionOracle.h"
#include "suitelib/Text.h"

// Returns the text unchanged unless isOracle() holds. A single word (CantidadPalabras at most 1)
// is only checked for LEN, case-insensitively, so "len" becomes "LENGTH" and any other single word
// passes through as is. Longer text goes whole to traducirAOracle.
QString DB_Dll::ORACLE_Dicc(const QString& Valor) const {
    if (!isOracle()) return Valor;
    if (util_.CantidadPalabras(Valor) <= 1)
        return suite::equalsNoCase(Valor, QStringLiteral("LEN")) ? QStringLiteral("LENGTH") : Valor;
    return traducirAOracle(Valor);
}

QString DB_Dll::SS_TSinonimos(const QString& SQL) const {
    using suite::replaceNoCase;
    const QString marca = QStringLiteral("@Admin_");
    // An administrator gets no restricted synonyms: only the "@Admin_" marker is removed, so every
    // marked name becomes its plain table name.
    if (gEsAdmin) return replaceNoCase(SQL, marca, QString());

    struct Sinonimo {
        const char* tabla;
        const char* restringida;
        int formas;
    };
    // Each row names a table, its restricted synonym, and how many of the shapes in formas,
    // counted from the first, are tried. Only MA_CUENTAS uses all six and so also matches after
    // "{".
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
            // The surrounding characters are part of the match and are put back, so " MA_CUENTAS "
            // becomes " SS_MA_CUENTAS ". A name framed by no listed pair, such as one at the very
            // start of the text, is left alone.
            s = replaceNoCase(s, antes + QString::fromLatin1(fila.tabla) + despues,
                              antes + QString::fromLatin1(fila.restringida) + despues);
        }
        // The marker is removed only after the substitutions. If "(@Admin_MA_CUENTAS." lost its
        // marker first, it would read "(MA_CUENTAS." and be turned into the synonym. A marked name
        // is therefore never swapped for its synonym.
        if (qstrcmp(fila.tabla, "MA_CUENTAS") == 0)
            s = replaceNoCase(s, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    return replaceNoCase(s, marca, QString());
}
