#pragma once
// The statements of the paged grid, built as text from the host's SELECT: the
// alias map read from its " as " pairs, the WHERE clause, the outer field
// list, the page clause (SQL Server nested TOP / Oracle ROWNUM), the page
// statement, the field probe and the record count. Pure functions: the grid
// keeps the state, these only build text. Keywords are found without regard to case.
#include <QString>
#include <vector>

namespace kvgrid {

struct ParAlias {
    QString expresion;  // "[Nro]"
    QString alias;      // "[Transmision]"
};

// The statement's (expression, alias) pairs. Always ends with one empty entry.
class MapaAlias {
public:
    MapaAlias() { vaciar(); }
    void vaciar() { entradas_.assign(1, ParAlias{}); }
    // Reads every "expression as alias" pair of `sql`. The scan stops at a
    // pair it cannot take out of its working copy (one written with more than
    // one blank beside "as"), which would otherwise be read again forever.
    void construir(const QString& sql);
    void agregar(const QString& expresion, const QString& alias);
    // Equivalencia true: expression -> alias; false: alias -> expression.
    // First match wins (case-insensitive); no match gives `campo` back.
    QString EquiCampo(const QString& campo, bool equivalencia) const;
    const std::vector<ParAlias>& entradas() const { return entradas_; }

private:
    std::vector<ParAlias> entradas_;
};

// First word after " FROM " (TablaConsulta) and after "FROM " (the page clause's table).
QString tablaConsulta(const QString& sql);
QString tablaPagina(const QString& sql);

// The statement's own WHERE clause (up to its ORDER BY) joined with the search condition.
QString clausulaWhere(const QString& sql, const QString& filtro);

// Select list of the outer query: CamposSel (or Campos when it is empty) with
// every aliased column written as "expression as alias".
QString listaCamposExterna(const QString& camposSel, const QString& campos, const MapaAlias& mapa);

struct DatosPagina {
    QString sql;         // the host's statement as the grid holds it
    QString primaryKey;  // "" becomes "ID" (written back)
    long pageSize = 0;
    long pagina = 1;     // the number shown in the page list
    QString where;       // clausulaWhere
    QString orderBy;     // the ordering clause
    QString filtro;      // FiltroBusqueda
    int find = 2;        // 1 search marks the current page, 2 narrows the statement
    bool oracle = false;
};

// " FROM (SELECT TOP n * ... ) AS Paginacion " or its ROWNUM form.
QString clausulaPagina(DatosPagina& d);
// "SELECT " + " " + F + " " + P + W + " " + O.
QString sentenciaPagina(const QString& camposExternos, DatosPagina& d);

// The statement without its ORDER BY tail (from the first "Order by").
QString sinOrderBy(const QString& sql);
// The statement with "TOP 1" after every SELECT (after its DISTINCT, and none
// where a TOP is already written): reads the fields without fetching the rows.
QString sentenciaSonda(const QString& sql);
// The statement whose records are counted: `sql` itself, or with a search
// condition the head described for counting followed by " and " / " where " + filtro.
QString sentenciaRegistros(const QString& sql, const QString& camposExternos, const QString& filtro);
// SELECT COUNT(*) over the statement to count (its ORDER BY left out).
QString sentenciaConteo(const QString& sentencia, bool oracle);

// The ordering clause for `ordenSent` (0 natural, 1 Asc, 2 Desc, 3 keep) and
// `order` (1 one column, 2 several) on column expression `f`.
QString construirOrderBy(int ordenSent, int order, const QString& orderByActual, const QString& sql, const QString& f);

}  // namespace kvgrid
