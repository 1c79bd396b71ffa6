#pragma once
// The statements of the paged grid, built as text from the host's SELECT: the
// alias map read from its " as " pairs, the WHERE clause, the outer field
// list, the page clause (SQL Server nested TOP / Oracle ROW_NUMBER), the page
// statement, the field probe and the record count. Pure functions: the grid
// keeps the state, these only build text. Keywords are found without regard to case.
#include <QString>
#include <vector>

namespace kvgrid {

struct ParAlias {
    QString expresion;  // "[Nro]"
    QString alias;      // "[Transmision]"
    bool desnuda = false;  // the host wrote the expression without brackets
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
    void agregar(const QString& expresion, const QString& alias, bool desnuda = false);
    // Equivalencia true: expression -> alias; false: alias -> expression.
    // First match wins (case-insensitive); no match gives `campo` back.
    QString EquiCampo(const QString& campo, bool equivalencia) const;
    // What a statement writes for `campo`: EquiCampo(campo, false), except that
    // on Oracle an expression the host wrote bare stays bare. Oracle keeps such
    // names in upper case, and the brackets, sent as double quotes, would ask
    // for the name in exactly the host's letter case.
    QString expresionSql(const QString& campo, bool oracle) const;
    const std::vector<ParAlias>& entradas() const { return entradas_; }

private:
    std::vector<ParAlias> entradas_;
};

// First word after " FROM " (TablaConsulta) and after "FROM " (the page clause's table).
QString tablaConsulta(const QString& sql);
QString tablaPagina(const QString& sql);

// The statement's own WHERE clause (up to its ORDER BY) joined with the search
// condition. A condition with an OR outside parentheses is put in parentheses
// ("WHERE (a OR b) "), as conditions are appended to it here and in the page.
QString clausulaWhere(const QString& sql, const QString& filtro);

// Select list of the outer query: CamposSel (or Campos when it is empty) with
// every aliased column written as "expression as alias".
QString listaCamposExterna(const QString& camposSel, const QString& campos, const MapaAlias& mapa, bool oracle = false);

// The name of the derived table that holds one page.
inline constexpr char kTablaPagina[] = "Paginacion";

// The ordering clause `orderBy` (the grid's, or "") ended with the key, unless
// one of its terms already is the key, so that the order is total and ties
// fall the same way in every statement of every page. With `tabla`, each term
// that names a column is qualified with it: the outer query must order by the
// derived table's column, not by the display expression of the same name.
QString ordenConClave(const QString& orderBy, const QString& clave, const QString& tabla = QString());

struct DatosPagina {
    QString sql;         // the host's statement as the grid holds it
    QString primaryKey;  // "" becomes "ID" (written back)
    long pageSize = 0;
    long pagina = 1;     // the number shown in the page list
    QString where;       // clausulaWhere
    QString orderBy;     // the ordering clause
    QString filtro;      // FiltroBusqueda
    bool oracle = false;
};

// " FROM (SELECT TOP n * ... ) AS Paginacion ", or on Oracle the rows of the
// statement numbered by ROW_NUMBER and cut to the page. The page's own
// condition always carries the search, as the excluded keys' does: the pages
// then split the rows that were counted.
QString clausulaPagina(DatosPagina& d);
// "SELECT " + " " + F + " " + P + W + " " + the order ended with the key and
// qualified with the derived table's name.
QString sentenciaPagina(const QString& camposExternos, DatosPagina& d);

// The statement without its ORDER BY tail (from the first "Order by").
QString sinOrderBy(const QString& sql);
// The statement with "TOP 1" after every SELECT (after its DISTINCT, and none
// where a TOP is already written): reads the fields without fetching the rows.
QString sentenciaSonda(const QString& sql);
// SELECT COUNT(*) AS TOTAL over the rows of `sql` narrowed by `filtro`, from
// the statement's FROM and conditions alone: a select list, which names the
// key twice once the grid has appended it, must not reach a derived table
// (SQL Server refuses two columns of one name there). A statement whose rows
// depend on its select list (DISTINCT, TOP) is counted as a derived table.
// With a search, a statement's condition with a loose OR is put in parentheses.
QString sentenciaConteo(const QString& sql, const QString& filtro, bool oracle);

// The text type of every conversion the grid writes: without a length
// SQL Server converts to 30 characters and cuts the rest.
inline constexpr char kTipoTexto[] = "NVARCHAR(4000)";

// A date column shown as text in the date style `formato`:
// "CONVERT(NVARCHAR(4000),[name],103) AS [name]" (in lower case, as the
// statement after a column choice writes it, with `minusculas`).
QString columnaFecha(const QString& nombre, int formato, bool minusculas = false);

// The escape character of a search's LIKE pattern. ESCAPE is read alike by
// SQL Server, Oracle and SQLite; SQL Server's "[%]" is its own.
inline constexpr char kEscapeLike = '!';

// The search condition " CONVERT(NVARCHAR(4000),e) LIKE '%texto%'": the
// column's whole text. On Oracle the comparison is made in upper case, as
// SQL Server's usual collation ignores case. The text's quotes are doubled;
// when it holds a LIKE wildcard ("%", "_", and "[" but on Oracle) or the
// escape character, each is preceded by "!" and " ESCAPE '!'" follows, so
// that the text is found as typed.
QString condicionTexto(const QString& expresion, const QString& texto, bool oracle);

// The condition of an all-fields search in which no column can hold the text
// (date columns alone, and a text that is no date): it finds no row, as a
// search without a match, and is valid on every engine, unlike " () ".
inline constexpr char kCondicionSinColumnas[] = " (1=0) ";

// The ordering clause for `ordenSent` (0 natural, 1 Asc, 2 Desc, 3 keep) and
// `order` (1 one column, 2 several) on column expression `f`.
QString construirOrderBy(int ordenSent, int order, const QString& orderByActual, const QString& sql, const QString& f);

}  // namespace kvgrid
