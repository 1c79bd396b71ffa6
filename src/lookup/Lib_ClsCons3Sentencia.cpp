// The statement a lookup shows: the caller's own SELECT, the table's record
// in the definitions file, or one built from the table's columns.
#include "lookup/Lib_ClsCons3.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "startup/Configuracion.h"
#include "suitelib/Text.h"

#include <QFileInfo>
#include <cmath>

using suite::containsNoCase;
using suite::equalsNoCase;

long Lib_ClsCons3::limiteFilas() {
    QString aux;
    // The leading number of TopConsArt becomes the TOP limit; 250.5 rounds to 250 and 251.5 to
    // 252.
    const double numero = suite::leadingNumber(LeerConfiguracion(sesion_.db(), QStringLiteral("TopConsArt"), aux));
    const double n = std::nearbyint(numero);  // halves go to the even neighbour
    // No limit configured, or one that would show no rows at all.
    if (!std::isfinite(n) || n <= 0) return 1000;
    // Anything that does not round to a positive finite number gives 1000, and values above
    // 2147483647 are clamped to it.
    return n > 2147483647.0 ? 2147483647L : static_cast<long>(n);
}

bool Lib_ClsCons3::ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where,
                                  const QString& SentenciaOpcional, QString& sentencia) {
    const QString condicion = Where.trimmed();
    // A Where of two or more characters that does not already start with a parenthesis is wrapped;
    // "A=1" becomes " (A=1) ", while "(A=1)" and a single character are left as they are.
    if (condicion.size() > 1 && !condicion.startsWith(QLatin1Char('(')))
        Where = QStringLiteral(" (") + Where + QStringLiteral(") ");

    const long n = limiteFilas();

    // Any text that contains SELECT, anywhere and in any case, is taken as a whole statement and
    // used as given, apart from the V_MA_ARTICULOS swap.
    if (containsNoCase(SQL, QStringLiteral("SELECT"))) {
        sentencia = SQL;
        if (containsNoCase(sentencia, QStringLiteral("V_MA_ARTICULOS")))
            sentencia = suite::replaceNoCase(sentencia, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
        return true;
    }
    // The definitions file is tried first when it is enabled. A missing file or table falls
    // through to the built statement, while a record that cannot be used stops the lookup.
    if (gUsarMascarasConsultas) {
        bool encontrada = false;
        if (!caminoMascara(SQL, CampoBusqueda, Where, n, sentencia, encontrada)) return false;
        if (encontrada) return true;
    }
    caminoAutomatico(SQL, CampoBusqueda, SentenciaOpcional, n, sentencia);
    return true;
}

// False when the lookup must stop (the operator has been told); `encontrada`
// false when the automatic statement must be built instead.
bool Lib_ClsCons3::caminoMascara(const QString& SQL, QString& CampoBusqueda, const QString& Where, long n,
                                 QString& sentencia, bool& encontrada) {
    encontrada = false;
    const QFileInfo archivo(gRutaMascaraConsultas);
    // A missing, hidden or non-file path counts as no record found, not as an error.
    if (gRutaMascaraConsultas.isEmpty() || !archivo.exists() || !archivo.isFile() || archivo.isHidden()) return true;

    suite::LibUtilidades& u = util();
    const auto limpiar = [&u](QString& campo) {
        // Each field from the file is passed through QuitarCaracteres with those two characters;
        // the stripped text is written back into the field, and the trimmed text is returned.
        campo = u.QuitarCaracteres(campo, QChar(0), QChar(255));
        return campo.trimmed();
    };
    const QString buscada = SQL.trimmed();
    for (const MascaraConsulta& m : leerMascaras(gRutaMascaraConsultas)) {
        // registro_ keeps the last record read, so after the loop it holds the match when one was
        // found.
        registro_ = m;
        if (equalsNoCase(limpiar(registro_.TablaMascara), buscada)) {
            encontrada = true;
            break;
        }
    }
    if (!encontrada) return true;

    QString t = limpiar(registro_.TablaMascara);
    // Column lists are stored separated by |; "|Codigo|Nombre|" becomes "Codigo,Nombre" once the
    // edge commas are dropped, and an empty list becomes *.
    QString c = u.Reemplazar(registro_.CamposMascara, QStringLiteral("|"), QStringLiteral(",")).trimmed();
    if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
    if (c.endsWith(QLatin1Char(','))) c.chop(1);
    if (c.isEmpty()) c = QStringLiteral("*");

    // Without a search column from the caller, the first listed column is used. A record with a
    // single column, or with *, cannot supply one, so the operator is told and the lookup stops.
    if (CampoBusqueda.isEmpty()) {
        if (!c.contains(QLatin1Char(','))) {
            sesion_.ui().messageBox(QStringLiteral("Debe configurar la consulta para esta tabla"), suite::vbInformation,
                                    QStringLiteral("Aviso al operador"));
            return false;
        }
        CampoBusqueda = c.left(c.indexOf(QLatin1Char(',')));
    }

    QString w = limpiar(registro_.CondicionMascara);
    // The record's own condition wins; the caller's Where is used only when the record has none.
    if (w.trimmed().isEmpty() && !Where.trimmed().isEmpty()) w = Where;

    if (equalsNoCase(t, QStringLiteral("VT_PROVEEDORES")) || equalsNoCase(t, QStringLiteral("VT_CLIENTES"))) {
        if (w.trimmed().isEmpty()) w = QStringLiteral("Dada_De_Baja = 0");
    } else if (equalsNoCase(t, QStringLiteral("V_MA_ARTICULOS"))) {
        t = QStringLiteral("VT_MA_ARTICULOS");
        if (w.trimmed().isEmpty()) w = QStringLiteral("SUSPENDIDO = 0");
    }

    // With n=1000, c="Codigo,Nombre", t=CLIENTES and no condition, this gives SELECT TOP 1000
    // Codigo,Nombre FROM CLIENTES ORDER BY Codigo.
    sentencia = QStringLiteral("SELECT TOP ") + QString::number(n) + QStringLiteral(" ") + c + QStringLiteral(" FROM ") + t;
    if (!w.trimmed().isEmpty()) sentencia += QStringLiteral(" WHERE ") + w;
    if (!CampoBusqueda.isEmpty()) sentencia += QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return true;
}

void Lib_ClsCons3::caminoAutomatico(const QString& SQL, QString& CampoBusqueda, const QString& SentenciaOpcional,
                                    long n, QString& sentencia) {
    // A caller's optional statement replaces the built one as given, with no TOP or ORDER BY added
    // and CampoBusqueda left untouched.
    if (!SentenciaOpcional.isEmpty()) {
        sentencia = SentenciaOpcional;
        return;
    }
    QString columnas;
    // V_TA_DEPOSITO gets fixed columns and is ordered by IDDEPOSITO without reading the table.
    if (equalsNoCase(SQL.trimmed(), QStringLiteral("V_TA_DEPOSITO"))) {
        columnas = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio");
        CampoBusqueda = QStringLiteral("IDDEPOSITO");
    } else {
        DB_Dll& db = sesion_.db();
        ado::Recordset rs;
        // A single row is opened only to read the column names.
        db.AbrirRecordset(QStringLiteral("select top 1 * from ") + SQL, rs, nullptr, ado::adOpenForwardOnly,
                          ado::adLockReadOnly, -1, true);
        // If the recordset does not open, columns stays empty and the statement falls back to *.
        if (rs.State() != ado::adStateClosed) {
            bool primero = true;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString nombre = rs.FieldInfoAt(i).name;
                if (equalsNoCase(nombre, QStringLiteral("ID")) ||
                    equalsNoCase(nombre, QStringLiteral("FECHAHORA_MODIFICACION")) ||
                    equalsNoCase(nombre, QStringLiteral("FECHAHORA_GRABACION")))
                    continue;
                // Each kept column is prepended, so the list ends up reversed; Codigo, Nombre,
                // Precio gives "Precio,Nombre,Codigo".
                columnas = columnas.isEmpty() ? nombre : nombre + QLatin1Char(',') + columnas;
                // The search column is the first kept column, unless a later one is named
                // DESCRIPCION, NOMBRE or DETALLE, in which case the last such name wins; Codigo,
                // Nombre, Detalle orders by Detalle.
                if (primero || equalsNoCase(nombre, QStringLiteral("DESCRIPCION")) ||
                    equalsNoCase(nombre, QStringLiteral("NOMBRE")) || equalsNoCase(nombre, QStringLiteral("DETALLE")))
                    CampoBusqueda = nombre;
                primero = false;
            }
            db.CierraRecordset(rs);
        }
    }
    if (columnas.isEmpty()) columnas = QStringLiteral(" * ");
    sentencia = QStringLiteral("SELECT TOP ") + QString::number(n) + QStringLiteral(" ") + columnas +
                QStringLiteral(" FROM ") + SQL;
    // An empty ORDER BY would make the statement fail.
    if (!CampoBusqueda.isEmpty()) sentencia += QStringLiteral(" ORDER BY ") + CampoBusqueda;
}
