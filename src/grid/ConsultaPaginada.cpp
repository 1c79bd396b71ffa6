#include "grid/ConsultaPaginada.h"

#include "suitelib/Text.h"

#include <QStringList>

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

}  // namespace

// ---- alias map ----

void MapaAlias::agregar(const QString& expresion, const QString& alias) {
    entradas_.back() = ParAlias{expresion, alias};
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
        expr = entreCorchetes(expr);

        agregar(expr, alias);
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

// ---- pieces of the page statement ----

QString tablaConsulta(const QString& sql) { return palabraTras(sql, QStringLiteral(" FROM ")); }
QString tablaPagina(const QString& sql) { return palabraTras(sql, QStringLiteral("FROM ")); }

QString clausulaWhere(const QString& sql, const QString& filtro) {
    const bool hayFiltro = !filtro.trimmed().isEmpty();
    const qsizetype w = indexOfNoCase(sql, QStringLiteral("WHERE"));
    if (w < 0) return hayFiltro ? QStringLiteral(" where ") + filtro : QString();
    const qsizetype ob = indexOfNoCase(sql, QStringLiteral("ORDER BY"));
    QString clausula = ob > w ? sql.mid(w, ob - w) : sql.mid(w);
    if (hayFiltro) clausula += QStringLiteral(" AND ") + filtro;
    return clausula;
}

QString listaCamposExterna(const QString& camposSel, const QString& campos, const MapaAlias& mapa) {
    QString f = camposSel.trimmed().isEmpty() ? campos : camposSel;
    QString lista = f;
    lista.replace(QStringLiteral(", "), QStringLiteral("|"));
    lista += QLatin1Char('|');
    QStringList items = lista.split(QLatin1Char('|'));
    items.removeLast();
    for (const QString& item : items) {
        const QString base = mapa.EquiCampo(item, false);
        if (base != item) f = replaceNoCase(f, item, base + QStringLiteral(" as ") + item);
    }
    return f;
}

QString clausulaPagina(DatosPagina& d) {
    if (d.primaryKey.trimmed().isEmpty()) d.primaryKey = QStringLiteral("ID");
    const QString& pk = d.primaryKey;
    const QString n = QString::number(d.pageSize);
    const QString k = QString::number(d.pageSize * d.pagina - d.pageSize);
    const QString t = tablaPagina(d.sql);
    const QString& w = d.where;
    const QString& o = d.orderBy;
    const QString& x = d.filtro;

    QString p;
    if (!d.oracle) {
        p = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + t + QStringLiteral(" WHERE ") + pk +
            QStringLiteral(" NOT IN (SELECT TOP ") + k + QLatin1Char(' ') + pk + QStringLiteral(" FROM ") + t +
            QLatin1Char(' ') + w + QLatin1Char(' ') + o + QStringLiteral(") ");
    } else {
        p = QStringLiteral(" FROM (SELECT *  FROM ") + t + QStringLiteral(" WHERE ROWNUM<=") + n + QStringLiteral(" AND ") +
            pk + QStringLiteral(" NOT IN (SELECT ") + pk + QStringLiteral(" FROM ") + t + QLatin1Char(' ') + w +
            (w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral(" ROWNUM<=") + k +
            QLatin1Char(' ') + o + QStringLiteral(") ");
    }
    if (d.find != 1 && !x.isEmpty()) p += QStringLiteral(" and ") + x;
    QString w2 = replaceNoCase(w, QStringLiteral("where "), QString());
    if (!x.trimmed().isEmpty()) {
        w2 = replaceNoCase(w2, QStringLiteral(" and ") + x, QString());
        w2 = replaceNoCase(w2, x, QString());
    }
    if (!w2.trimmed().isEmpty()) p += QStringLiteral(" and ") + w2;
    p += QLatin1Char(' ') + o;
    p += d.oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion ");
    return p;
}

QString sentenciaPagina(const QString& camposExternos, DatosPagina& d) {
    const QString p = clausulaPagina(d);
    return QStringLiteral("SELECT ") + QLatin1Char(' ') + camposExternos + QLatin1Char(' ') + p + d.where +
           QLatin1Char(' ') + d.orderBy;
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

QString sentenciaRegistros(const QString& sql, const QString& camposExternos, const QString& filtro) {
    if (filtro.trimmed().isEmpty()) return sql;
    QString cabeza;
    const qsizetype ob = indexOfNoCase(sql, QStringLiteral("Order by"));
    if (ob >= 0) {
        cabeza = sql.left(ob);
    } else {
        const qsizetype from = indexOfNoCase(sql, QStringLiteral(" FROM"));
        cabeza = QStringLiteral("SELECT ") + camposExternos + (from >= 0 ? sql.mid(from) : QString());
    }
    return cabeza + (containsNoCase(sql, QStringLiteral("Where")) ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
           filtro;
}

QString sentenciaConteo(const QString& sentencia, bool oracle) {
    // Oracle takes no AS before a derived table's name; SQL Server requires the name.
    return QStringLiteral("SELECT COUNT(*) AS TOTAL FROM (") + sinOrderBy(sentencia).trimmed() +
           (oracle ? QStringLiteral(") CUENTA") : QStringLiteral(") AS CUENTA"));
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
