// Small questions answered with one query, and the schema operations.
#include "database/DB_Dll.h"

#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

// A number written back as text the way the suite's Str() does, trimmed.
QString numeroComoTexto(double v) { return suite::displayText(v); }

// The value of the searched key for the numeric and other types.
QString comparacionSinTexto(const QString& Campo, const QString& ValorBuscado, int Tipodato) {
    // Tipodato 7 puts the trimmed value in bare and adds a trailing space. Tipodato 3, 4 and 5 use
    // the number read from the start of the value, written back as text. Any other type is
    // inserted as given.
    if (Tipodato == 7) return Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
    if (Tipodato == 3 || Tipodato == 5 || Tipodato == 4)
        return Campo + QStringLiteral(" = ") + numeroComoTexto(suite::leadingNumber(ValorBuscado)).trimmed();
    return Campo + QStringLiteral(" = ") + ValorBuscado;
}

// The key query of ExisteEnTabla (`top` "TOP 1 ") and of ExisteEnTablaST (no limit).
// A text key has its quotes doubled so that it cannot change the query.
QString consultaClave(bool conTop, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                      int Tipodato, const QString& Condicion) {
    // A non-empty Condicion replaces the key comparison entirely, so ValorBuscado and Campo are
    // ignored. " WHERE " is added unless Condicion already contains it in any case. For example,
    // "Activo = 1" gives "SELECT * FROM T WHERE Activo = 1".
    const QString inicio = conTop ? QStringLiteral("SELECT TOP 1 * FROM ") : QStringLiteral("SELECT * FROM ");
    if (!Condicion.isEmpty())
        return inicio + Tabla +
               (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                   : QStringLiteral(" WHERE ")) +
               Condicion;
    // For a text key, the TOP form compares the trimmed column with the trimmed value, while the
    // other form compares them exactly. For example, ExisteEnTabla("Clientes", " ab'c ") builds
    // "SELECT TOP 1  * FROM Clientes WHERE LTRIM(RTRIM(Codigo)) ='ab''c'".
    if (Tipodato == 8) {
        if (conTop)
            return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" WHERE LTRIM(RTRIM(") + Campo +
                   QStringLiteral(")) ='") + suite::sqlQuote(ValorBuscado.trimmed()) + QStringLiteral("'");
        return inicio + Tabla + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" ='") + suite::sqlQuote(ValorBuscado) +
               QStringLiteral("'");
    }
    return inicio + Tabla + QStringLiteral(" WHERE ") + comparacionSinTexto(Campo, ValorBuscado, Tipodato);
}

// A row exists only when the recordset is open and positioned on neither BOF nor EOF.
bool tieneFila(const ado::Recordset& rs) { return rs.State() != ado::adStateClosed && !rs.Bof() && !rs.Eof(); }

// A column value as the text the suite reads: NULL empty, a flag as 1 or 0.
QString valorComoTexto(const suite::LibUtilidades& util, const QVariant& v) {
    // NullSafe is applied first, then a Boolean column becomes "1" or "0" and anything else goes
    // through displayText.
    const QVariant seguro = util.NullSafe(v);
    if (seguro.typeId() == QMetaType::Bool) return seguro.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return suite::displayText(seguro);
}

}  // namespace

// The Abort, Retry or Ignore answer goes back to runSteps as its decision. Unlike
// TratamientoErrores, this writes nothing to KVERR.LOG.
int DB_Dll::avisoOperador(const ado::AdoError& e) {
    return ui_.messageBox(ocultarPassword(e.Description()), suite::vbAbortRetryIgnore + suite::vbCritical,
                          QStringLiteral("Aviso al Operador"));
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura) {
    return existeClave(true, Tabla, ValorBuscado, Campo, Lrcs, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura) {
    return existeClave(false, Tabla, ValorBuscado, Campo, Lrcs, Tipodato, Condicion, SoloLectura);
}

// The two existence tests differ only in their query: ExisteEnTabla asks for
// TOP 1 and goes through the synonym and Oracle rewrites; ExisteEnTablaST
// sends its query as built.
bool DB_Dll::existeClave(bool reescrita, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura) {
    // existe stays false when any step fails.
    bool existe = false;
    QString q;
    ado::Recordset propio;
    suite::runSteps(
        {
            [&] {
                q = consultaClave(reescrita, Tabla, ValorBuscado, Campo, Tipodato, Condicion);
                if (reescrita) q = SS_TSinonimos(q);
            },
            [&] {
                if (!Lrcs) {
                    // A private recordset is opened forward-only and read-only and closed before
                    // returning. A caller's Lrcs, by contrast, is left open on the found row so
                    // that the caller can read it.
                    propio.Open(reescrita ? ORACLE_Dicc(q) : q, &gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
                    existe = tieneFila(propio);
                    propio.Close();
                } else {
                    if (Lrcs->State() != ado::adStateClosed) Lrcs->Close();
                    // With SoloLectura false, the recordset is reopened with the cursor and lock
                    // types it already had. That is the default of ExisteEnTablaST; ExisteEnTabla
                    // defaults to true.
                    const long cursor = SoloLectura ? long(ado::adOpenForwardOnly) : Lrcs->CursorType();
                    const long bloqueo = SoloLectura ? long(ado::adLockReadOnly) : Lrcs->LockType();
                    // The caller's recordset needs Oracle's dialect as much as ours: TOP means nothing there.
                    Lrcs->Open(reescrita ? ORACLE_Dicc(q) : q, &gCnn(), cursor, bloqueo);
                    existe = tieneFila(*Lrcs);
                }
            },
        },
        [this](const ado::AdoError& e) { return avisoOperador(e); });
    return existe;
}

QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, int Tipodato, const QString& Condicion, bool UsaTrim) {
    QString resultado;
    QString q;
    ado::Recordset rs;
    suite::runSteps(
        {
            [&] {
                QString comparacion;
                // A text key is compared trimmed on both sides unless UsaTrim is false. A date key
                // is wrapped in #...#, unlike in comparacionSinTexto. A non-blank Condicion is
                // joined with AND. For example, DatosTabla("Clientes", "7", "Nombre") queries
                // "SELECT TOP 1 * FROM Clientes WHERE LTRIM(RTRIM(Codigo)) ='7' ". The query goes
                // through AbrirRecordset, so synonyms and the Oracle translation apply.
                if (Tipodato == 8 && UsaTrim)
                    comparacion = QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
                                  suite::sqlQuote(ValorBuscado.trimmed()) + QStringLiteral("' ");
                else if (Tipodato == 8)
                    comparacion = Campo + QStringLiteral(" ='") + suite::sqlQuote(ValorBuscado) + QStringLiteral("' ");
                else if (Tipodato == 7)
                    comparacion = Campo + QStringLiteral(" = #") + ValorBuscado.trimmed() + QStringLiteral("# ");
                else
                    comparacion = comparacionSinTexto(Campo, ValorBuscado, Tipodato);
                const QString cola =
                    Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + Condicion;
                q = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" WHERE ") + comparacion + cola;
            },
            [&] { AbrirRecordset(q, rs, &gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
            [&] {
                // When no row is found, or when any step fails, the result stays an empty string.
                if (tieneFila(rs)) resultado = valorComoTexto(util_, rs.Fields(CampoDevuelto).Value());
            },
            [&] { CierraRecordset(rs); },
        },
        [this](const ado::AdoError& e) { return avisoOperador(e); });
    return resultado;
}

namespace {

// The query is opened as given, with no synonym or Oracle rewrite. No row gives a null QVariant.
// There is no error handler here, so whatever rs.Open or Fields raises reaches the caller of
// BuscaMaximo, BuscaMinimo or BuscaUltimoCodigo.
QVariant primerNumero(DB_Dll& db, const QString& consulta, const QString& columna) {
    ado::Recordset rs;
    rs.Open(consulta, &db.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    QVariant resultado;
    if (tieneFila(rs)) resultado = suite::leadingNumber(valorComoTexto(db.util(), rs.Fields(columna).Value()));
    rs.Close();
    return resultado;
}

}  // namespace

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const std::optional<QString>& Condicion) {
    // Tipo is not read. Whenever Condicion is given, " WHERE " is added with it trimmed;
    // BuscaUltimoCodigo adds it only when it is not blank.
    QString q = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (Condicion) q += QStringLiteral(" WHERE ") + Condicion->trimmed();
    return primerNumero(*this, q, QStringLiteral("MAYOR"));
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const std::optional<QString>& Condicion) {
    QString q = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla;
    if (Condicion) q += QStringLiteral(" WHERE ") + Condicion->trimmed();
    return primerNumero(*this, q, QStringLiteral("MENOR"));
}

// Builds the same MAX query as BuscaMaximo under the column alias MAYOR. The type argument is
// ignored.
QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int, const QString& Condicion) {
    QString q = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) q += QStringLiteral(" WHERE ") + Condicion;
    return primerNumero(*this, q, QStringLiteral("MAYOR"));
}

// Scans the provider's table list row by row and stops at the first TABLE_NAME equal to Tabla,
// trimmed and ignoring case. No schema recordset gives false. Errors are shown and logged under
// "VerificaCampos".
bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    bool existe = false;
    std::unique_ptr<ado::Recordset> esquema;
    suite::runSteps(
        {
            [&] { esquema = gCnn().OpenSchema(ado::adSchemaTables); },
            [&] {
                if (!esquema) return;
                for (; tieneFila(*esquema); esquema->MoveNext()) {
                    if (suite::equalsNoCase(esquema->Fields(QStringLiteral("TABLE_NAME")).Value().toString().trimmed(),
                                            Tabla.trimmed())) {
                        existe = true;
                        return;
                    }
                }
            },
        },
        [this](const ado::AdoError& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos")); });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // On Oracle every column is reported as present, so VerCampoDB never adds one there.
    if (isOracle()) return true;
    bool existe = false;
    std::unique_ptr<ado::Recordset> esquema;
    suite::runSteps(
        {
            [&] { esquema = gCnn().OpenSchema(ado::adSchemaColumns, {gDBName, QString(), Tabla, QString()}); },
            [&] {
                if (!esquema) return;
                for (; tieneFila(*esquema); esquema->MoveNext()) {
                    if (suite::equalsNoCase(esquema->Fields(QStringLiteral("COLUMN_NAME")).Value().toString().trimmed(),
                                            Campo.trimmed())) {
                        existe = true;
                        return;
                    }
                }
            },
        },
        [this](const ado::AdoError& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos")); });
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const std::optional<QString>& ValorDefault) {
    suite::runSteps(
        {[&] {
            // For example, AddField("Clientes", "Zona", "varchar(10)", true, "''") builds "ALTER
            // TABLE dbo.Clientes ADD Zona varchar(10) Null  CONSTRAINT DF_Clientes_Zona DEFAULT
            // ('')". EjecutaConsultaSQL shows and records its own failures and does not throw. Its
            // result is not looked at here.
            QString sentencia = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                                QStringLiteral(" ") + Tipo +
                                (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
            if (ValorDefault)
                sentencia += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed() +
                             QStringLiteral(" DEFAULT (") + *ValorDefault + QStringLiteral(")");
            long filas = 0;
            EjecutaConsultaSQL(sentencia, filas);
        }},
        [this](const ado::AdoError& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("errAddField")); });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const std::optional<QString>& ValorDefault) {
    // A column is added only when the table exists, the column is missing and Agregar is set. The
    // return is true in every case.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
