#include "grid/ConsultaPaginada.h"

#include "suitelib/Text.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

using suite::containsNoCase;
using suite::indexOfNoCase;
using suite::replaceNoCase;

namespace kvgrid {

namespace {

QString entreCorchetes(const QString& nombre) {
    if (nombre.contains(QLatin1Char('['))) return nombre;
    return QLatin1Char('[') + nombre.trimmed() + QLatin1Char(']');
}

// The word that follows the first `marca` up to the next blank, trimmed.
QString palabraTras(const QString& sql, const QString& marca) {
    const qsizetype p = indexOfNoCase(sql, marca);
    if (p < 0) return {};
    const QString resto = sql.mid(p + marca.size());
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    return (blanco < 0 ? resto : resto.left(blanco)).trimmed();
}

bool esLetraDeNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@'); }

QString sinCorchetes(const QString& nombre) {
    const QString t = nombre.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) return t.mid(1, t.size() - 2);
    return t;
}

// Whether an OR stands in `condicion` outside parentheses, quotes, bracketed
// names and comments. AND binds tighter than OR, so a condition joined after
// such a text with AND would narrow its last alternative only.
bool tieneOrSuelto(const QString& condicion) {
    auto letra = [&](qsizetype i) {
        if (i < 0 || i >= condicion.size()) return false;
        const QChar c = condicion.at(i);
        return esLetraDeNombre(c) || c == QLatin1Char('#') || c == QLatin1Char('$');
    };
    int parentesis = 0;
    QString cierre;  // what ends the quoted text, bracketed name or comment being read
    for (qsizetype i = 0; i < condicion.size(); ++i) {
        const QChar c = condicion.at(i);
        if (!cierre.isEmpty()) {
            if (condicion.mid(i, cierre.size()) == cierre) {
                i += cierre.size() - 1;
                cierre.clear();
            }
            continue;
        }
        const QString par = condicion.mid(i, 2);
        if (c == QLatin1Char('[')) {
            cierre = QStringLiteral("]");
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cierre = c;
        } else if (par == QStringLiteral("--")) {
            cierre = QStringLiteral("\n");
        } else if (par == QStringLiteral("/*")) {
            cierre = QStringLiteral("*/");
            ++i;
        } else if (c == QLatin1Char('(')) {
            ++parentesis;
        } else if (c == QLatin1Char(')')) {
            --parentesis;
        } else if (parentesis <= 0 && par.compare(QStringLiteral("OR"), Qt::CaseInsensitive) == 0 && !letra(i - 1) &&
                   !letra(i + 2)) {
            return true;
        }
    }
    return false;
}

// `texto` with the condition after its first WHERE put in parentheses when an
// OR stands loose in it, so that whatever is joined after it applies to the
// whole condition. Any other condition is left exactly as written.
QString agruparCondicion(const QString& texto) {
    const qsizetype w = indexOfNoCase(texto, QStringLiteral("WHERE"));
    if (w < 0) return texto;
    const qsizetype desde = w + 5;
    const QString condicion = texto.mid(desde);
    if (!tieneOrSuelto(condicion)) return texto;
    return texto.left(desde) + QStringLiteral(" (") + condicion.trimmed() + QStringLiteral(") ");
}

// One term of an ORDER BY list: where its expression starts in the clause,
// and the expression without its direction.
struct TerminoOrden {
    qsizetype inicio = 0;
    QString expresion;
};

// The terms after the clause's ORDER BY, split at the commas that stand
// outside parentheses, brackets and quotes. Nothing when the clause has no
// ORDER BY.
std::optional<std::vector<TerminoOrden>> terminosOrden(const QString& clausula) {
    static const QRegularExpression ordenPor(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sentido(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ordenPor.match(clausula);
    if (!m.hasMatch()) return std::nullopt;
    std::vector<TerminoOrden> terminos;
    auto cerrar = [&](qsizetype desde, qsizetype hasta) {
        while (desde < hasta && clausula.at(desde).isSpace()) ++desde;
        QString expresion = clausula.mid(desde, hasta - desde).trimmed();
        expresion.remove(sentido);
        terminos.push_back(TerminoOrden{desde, expresion});
    };
    int parentesis = 0;
    QChar cierre;  // the character that ends a bracketed name or a quoted text
    qsizetype desde = m.capturedEnd();
    for (qsizetype i = desde; i < clausula.size(); ++i) {
        const QChar c = clausula.at(i);
        if (!cierre.isNull()) {
            // "]]" is a "]" inside the name, not its end.
            if (c == QLatin1Char(']') && cierre == c && i + 1 < clausula.size() && clausula.at(i + 1) == c) ++i;
            else if (c == cierre) cierre = QChar();
        } else if (c == QLatin1Char('[')) {
            cierre = QLatin1Char(']');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cierre = c;
        } else if (c == QLatin1Char('(')) {
            ++parentesis;
        } else if (c == QLatin1Char(')')) {
            --parentesis;
        } else if (c == QLatin1Char(',') && parentesis == 0) {
            cerrar(desde, i);
            desde = i + 1;
        }
    }
    cerrar(desde, clausula.size());
    return terminos;
}

// A column name, bracketed or bare, optionally qualified: its qualifier and its name.
std::optional<std::pair<QString, QString>> nombreColumna(const QString& expresion) {
    static const QRegularExpression nombre(
        QStringLiteral("^(?:(\\[(?:[^\\]]|\\]\\])+\\]|(?!\\d)[\\w@#$]+)\\s*\\.\\s*)?(\\[(?:[^\\]]|\\]\\])+\\]|(?!\\d)[\\w@#$]+)$"));
    const QRegularExpressionMatch m = nombre.match(expresion);
    if (!m.hasMatch()) return std::nullopt;
    return std::pair{m.captured(1), m.captured(2)};
}

}  // namespace

// ---- alias map ----

void MapaAlias::agregar(const QString& expresion, const QString& alias, bool desnuda) {
    entradas_.back() = ParAlias{expresion, alias, desnuda};
    entradas_.push_back(ParAlias{});
}

void MapaAlias::construir(const QString& sql) {
    vaciar();
    const QString as = QStringLiteral(" as ");
    QString s = sql;
    for (qsizetype pos = indexOfNoCase(s, as); pos >= 0; pos = indexOfNoCase(s, as)) {
        // Alias: the bracketed name, or the word up to its comma or blank.
        const QString t = s.mid(pos + as.size()).trimmed();
        QString aliasCrudo;
        if (t.startsWith(QLatin1Char('['))) {
            aliasCrudo = t.left(t.indexOf(QLatin1Char(']')) + 1);
        } else {
            const qsizetype coma = t.indexOf(QLatin1Char(','));
            const qsizetype blanco = t.indexOf(QLatin1Char(' '));
            if (coma >= 0 && (blanco < 0 || coma < blanco))
                aliasCrudo = t.left(coma);
            else
                aliasCrudo = blanco < 0 ? t : t.left(blanco);
        }
        QString alias = aliasCrudo;
        alias.remove(QLatin1Char(','));
        alias = entreCorchetes(alias);

        // Expression: the bracketed name, or the text after the last comma or blank.
        const QString u = s.left(pos + 1).trimmed();
        QString exprCruda;
        if (u.endsWith(QLatin1Char(']'))) {
            exprCruda = u.mid(u.lastIndexOf(QLatin1Char('[')));
        } else {
            const qsizetype coma = u.lastIndexOf(QLatin1Char(','));
            const qsizetype blanco = u.lastIndexOf(QLatin1Char(' '));
            exprCruda = (coma >= 0 && coma > blanco) ? u.mid(coma + 1) : u.mid(blanco + 1);
        }
        QString expr = exprCruda;
        expr.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const bool desnuda = !expr.contains(QLatin1Char('['));
        expr = entreCorchetes(expr);

        agregar(expr, alias, desnuda);
        const QString antes = s;
        s = replaceNoCase(s, exprCruda + as + aliasCrudo, QStringLiteral(" "));
        if (s == antes) break;  // a pair that cannot be taken out would be read forever
    }
}

QString MapaAlias::EquiCampo(const QString& campo, bool equivalencia) const {
    for (const ParAlias& e : entradas_) {
        if (equivalencia) {
            if (suite::equalsNoCase(e.expresion, campo)) return e.alias;
        } else {
            if (suite::equalsNoCase(e.alias, campo)) return e.expresion;
        }
    }
    return campo;
}

QString MapaAlias::expresionSql(const QString& campo, bool oracle) const {
    for (const ParAlias& e : entradas_) {
        if (!suite::equalsNoCase(e.alias, campo)) continue;
        return oracle && e.desnuda ? sinCorchetes(e.expresion) : e.expresion;
    }
    return campo;
}

// ---- pieces of the page statement ----

QString tablaConsulta(const QString& sql) { return palabraTras(sql, QStringLiteral(" FROM ")); }
QString tablaPagina(const QString& sql) { return palabraTras(sql, QStringLiteral("FROM ")); }

QString clausulaWhere(const QString& sql, const QString& filtro) {
    const bool hayFiltro = !filtro.trimmed().isEmpty();
    const qsizetype w = indexOfNoCase(sql, QStringLiteral("WHERE"));
    if (w < 0) return hayFiltro ? QStringLiteral(" where ") + filtro : QString();
    const qsizetype ob = indexOfNoCase(sql, QStringLiteral("ORDER BY"));
    // Grouped even without a search: the page's own condition appends it after the excluded keys.
    QString clausula = agruparCondicion(ob > w ? sql.mid(w, ob - w) : sql.mid(w));
    if (hayFiltro) clausula += QStringLiteral(" AND ") + filtro;
    return clausula;
}

QString listaCamposExterna(const QString& camposSel, const QString& campos, const MapaAlias& mapa, bool oracle) {
    QString f = camposSel.trimmed().isEmpty() ? campos : camposSel;
    QString lista = f;
    lista.replace(QStringLiteral(", "), QStringLiteral("|"));
    lista += QLatin1Char('|');
    QStringList items = lista.split(QLatin1Char('|'));
    items.removeLast();
    for (const QString& item : items) {
        const QString base = mapa.expresionSql(item, oracle);
        if (base != item) f = replaceNoCase(f, item, base + QStringLiteral(" as ") + item);
    }
    return f;
}

QString ordenConClave(const QString& orderBy, const QString& clave, const QString& tabla) {
    const QString prefijo = tabla.isEmpty() ? QString() : tabla + QLatin1Char('.');
    if (orderBy.trimmed().isEmpty()) return QStringLiteral(" Order by ") + prefijo + clave;
    const auto terminos = terminosOrden(orderBy);
    if (!terminos) return orderBy + QStringLiteral(", ") + prefijo + clave;

    QString resultado = orderBy;
    bool tieneClave = false;
    // From the last term back, so that the positions of the earlier ones stay valid.
    for (auto t = terminos->rbegin(); t != terminos->rend(); ++t) {
        const auto nombre = nombreColumna(t->expresion);
        if (!nombre) continue;
        if (suite::equalsNoCase(sinCorchetes(nombre->second), sinCorchetes(clave))) tieneClave = true;
        if (tabla.isEmpty()) continue;
        // The term's own qualifier (the base table's name) means nothing outside the derived table.
        const qsizetype largoCalificador = t->expresion.size() - nombre->second.size();
        resultado.replace(t->inicio, largoCalificador, prefijo);
    }
    if (tieneClave) return resultado;
    return resultado + QStringLiteral(", ") + prefijo + clave;
}

QString clausulaPagina(DatosPagina& d) {
    if (d.primaryKey.trimmed().isEmpty()) d.primaryKey = QStringLiteral("ID");
    const QString& pk = d.primaryKey;
    const QString t = tablaPagina(d.sql);
    const QString& w = d.where;
    const QString& x = d.filtro;
    const QString o = ordenConClave(d.orderBy, pk);
    const long k = d.pageSize * d.pagina - d.pageSize;

    if (d.oracle) {
        // Rows numbered in the page's order after the statement's conditions
        // and the search; the page is a range of those numbers.
        return QStringLiteral(" FROM (SELECT * FROM (SELECT ") + t + QStringLiteral(".*, ROW_NUMBER() OVER (") + o.trimmed() +
               QStringLiteral(") AS FILA_PAGINA FROM ") + t + QLatin1Char(' ') + w +
               QStringLiteral(") WHERE FILA_PAGINA > ") + QString::number(k) + QStringLiteral(" AND FILA_PAGINA <= ") +
               QString::number(k + d.pageSize) + QStringLiteral(")  ") + QLatin1String(kTablaPagina) + QLatin1Char(' ');
    }

    QString p = QStringLiteral(" FROM (SELECT TOP ") + QString::number(d.pageSize) + QStringLiteral(" *  FROM ") + t +
                QStringLiteral(" WHERE ") + pk + QStringLiteral(" NOT IN (SELECT TOP ") + QString::number(k) +
                QLatin1Char(' ') + pk + QStringLiteral(" FROM ") + t + QLatin1Char(' ') + w + QLatin1Char(' ') + o +
                QStringLiteral(") ");
    if (!x.isEmpty()) p += QStringLiteral(" and ") + x;
    QString w2 = replaceNoCase(w, QStringLiteral("where "), QString());
    if (!x.trimmed().isEmpty()) {
        w2 = replaceNoCase(w2, QStringLiteral(" and ") + x, QString());
        w2 = replaceNoCase(w2, x, QString());
    }
    if (!w2.trimmed().isEmpty()) p += QStringLiteral(" and ") + w2;
    p += QLatin1Char(' ') + o;
    p += QStringLiteral(") AS ") + QLatin1String(kTablaPagina) + QLatin1Char(' ');
    return p;
}

QString sentenciaPagina(const QString& camposExternos, DatosPagina& d) {
    const QString p = clausulaPagina(d);
    return QStringLiteral("SELECT ") + QLatin1Char(' ') + camposExternos + QLatin1Char(' ') + p + d.where +
           QLatin1Char(' ') + ordenConClave(d.orderBy, d.primaryKey, QLatin1String(kTablaPagina));
}

// ---- field probe and count ----

QString sinOrderBy(const QString& sql) {
    const qsizetype ob = indexOfNoCase(sql, QStringLiteral("Order by"));
    return ob < 0 ? sql : sql.left(ob);
}

QString sentenciaSonda(const QString& sql) {
    QString s = sinOrderBy(sql);
    const QString select = QStringLiteral("SELECT");
    qsizetype desde = 0;
    for (qsizetype p = indexOfNoCase(s, select, desde); p >= 0; p = indexOfNoCase(s, select, desde)) {
        desde = p + select.size();
        const bool inicioPalabra = p == 0 || !esLetraDeNombre(s.at(p - 1));
        const bool finPalabra = desde >= s.size() || !esLetraDeNombre(s.at(desde));
        if (!inicioPalabra || !finPalabra) continue;
        // Where the row limit goes: after DISTINCT / ALL; nowhere when a TOP is already there.
        qsizetype q = desde;
        while (q < s.size() && s.at(q).isSpace()) ++q;
        const QString siguiente = s.mid(q, 9).toUpper();
        if (siguiente.startsWith(QStringLiteral("TOP ")) || siguiente.startsWith(QStringLiteral("TOP("))) continue;
        qsizetype insertar = desde;
        for (const QString& palabra : {QStringLiteral("DISTINCT "), QStringLiteral("ALL ")}) {
            if (siguiente.startsWith(palabra)) insertar = q + palabra.size() - 1;
        }
        s.insert(insertar, QStringLiteral(" TOP 1"));
        desde = insertar + 6;
    }
    return s;
}

QString sentenciaConteo(const QString& sql, const QString& filtro, bool oracle) {
    const bool hayFiltro = !filtro.trimmed().isEmpty();
    const QString cuerpo = hayFiltro ? agruparCondicion(sinOrderBy(sql)) : sinOrderBy(sql);
    const QString condicion = !hayFiltro
                                  ? QString()
                                  : (containsNoCase(sql, QStringLiteral("Where")) ? QStringLiteral(" and ")
                                                                                  : QStringLiteral(" where ")) +
                                        filtro;
    static const QRegularExpression cabezaSimple(QStringLiteral("^\\s*SELECT\\s+(?!(DISTINCT|TOP)\\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const qsizetype from = indexOfNoCase(cuerpo, QStringLiteral(" FROM"));
    if (from >= 0 && cabezaSimple.match(cuerpo).hasMatch())
        return (QStringLiteral("SELECT COUNT(*) AS TOTAL") + cuerpo.mid(from) + condicion).trimmed();
    // Oracle takes no AS before a derived table's name; SQL Server requires the name.
    return QStringLiteral("SELECT COUNT(*) AS TOTAL FROM (") + (cuerpo + condicion).trimmed() +
           (oracle ? QStringLiteral(") CUENTA") : QStringLiteral(") AS CUENTA"));
}

// ---- search ----

QString columnaFecha(const QString& nombre, int formato, bool minusculas) {
    const QString corchetes = QLatin1Char('[') + nombre + QLatin1Char(']');
    const QString convertir = QStringLiteral("CONVERT(") + QLatin1String(kTipoTexto) + QLatin1Char(',');
    return (minusculas ? convertir.toLower() : convertir) + corchetes + QLatin1Char(',') + QString::number(formato) +
           (minusculas ? QStringLiteral(") as ") : QStringLiteral(") AS ")) + corchetes;
}

QString condicionTexto(const QString& expresion, const QString& texto, bool oracle) {
    const QString comoTexto = QStringLiteral("CONVERT(") + QLatin1String(kTipoTexto) + QLatin1Char(',') + expresion + QLatin1Char(')');
    // The typed text is looked for as typed: its LIKE wildcards are escaped.
    // Oracle's LIKE has no "[" set, and refuses an escape before anything but
    // a wildcard or the escape character itself.
    const QString especiales = oracle ? QStringLiteral("%_") : QStringLiteral("%_[");
    const QChar escape = QLatin1Char(kEscapeLike);
    QString literal;
    bool escapado = false;
    for (const QChar c : texto) {
        if (c == escape || especiales.contains(c)) {
            literal += escape;
            escapado = true;
        }
        literal += c;
    }
    const QString patron = QStringLiteral("'%") + suite::sqlQuote(literal) + QStringLiteral("%'");
    const QString clausulaEscape = escapado ? QStringLiteral(" ESCAPE '") + escape + QLatin1Char('\'') : QString();
    if (oracle)
        return QStringLiteral(" UPPER(") + comoTexto + QStringLiteral(") LIKE UPPER(") + patron + QLatin1Char(')') + clausulaEscape;
    return QLatin1Char(' ') + comoTexto + QStringLiteral(" LIKE ") + patron + clausulaEscape;
}

// ---- ordering clause ----

QString construirOrderBy(int ordenSent, int order, const QString& orderByActual, const QString& sql, const QString& f) {
    switch (ordenSent) {
    case 0: {
        const qsizetype p = indexOfNoCase(sql, QStringLiteral(" Order by"));
        return p < 0 ? QString() : sql.mid(p);
    }
    case 1:
    case 2: {
        const QString sentido = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
        if (order != 2 || orderByActual.trimmed().isEmpty()) return QStringLiteral(" Order by ") + f + sentido;
        QString resto = orderByActual;
        for (const QString& dir : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
            for (const QString& patron : {f + QLatin1Char(' ') + dir + QStringLiteral(" ,"),
                                          QStringLiteral(", ") + f + QLatin1Char(' ') + dir + QLatin1Char(' '),
                                          QStringLiteral(", ") + f + QLatin1Char(' ') + dir,
                                          QLatin1Char(' ') + f + QLatin1Char(' ') + dir + QLatin1Char(' '),
                                          QLatin1Char(' ') + f + QLatin1Char(' ') + dir}) {
                resto = replaceNoCase(resto, patron, QString());
            }
        }
        const bool soloEncabezado = suite::equalsNoCase(resto.trimmed(), QStringLiteral("Order by"));
        return resto + (soloEncabezado ? QStringLiteral(" ") : QStringLiteral(", ")) + f + sentido;
    }
    default:
        return orderByActual;
    }
}

}  // namespace kvgrid
