#include "startup/Inicio.h"

#include "startup/MascaraConsulta.h"
#include "startup/Sesion.h"
#include "suitelib/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace {

struct Definicion {
    const char* nombre;
    const char* tabla;
    const char* campos;
};

// The suite's default lookups, in the order the lookup class expects them.
constexpr Definicion kDefiniciones[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
};

const QString kArchivoAyuda = QStringLiteral("htmlhelp/orbenta.chm");
const QString kArchivoConsultas = QStringLiteral("consultas.kvr");
constexpr long kTiempoComando = 360;
constexpr long kAislamiento = 256;  // read uncommitted

// The command line as one parameter string: a shell splits it at blanks, the
// suite's callers hand it over whole, so the pieces are joined back.
QString lineaDeComandos() {
    const QStringList args = QCoreApplication::arguments();
    return args.mid(1).join(QLatin1Char(' '));
}

}  // namespace

QString LeerParametro(const QString& parametros, const QString& clave) {
    // A key is a whole word: "@Usuario" is not the start of "@UsuarioLogeado",
    // which the suite's menu passes in the same string.
    qsizetype inicio = suite::indexOfNoCase(parametros, clave);
    while (inicio >= 0) {
        const qsizetype despues = inicio + clave.size();
        if (despues >= parametros.size()) break;
        const QChar c = parametros.at(despues);
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) break;
        inicio = suite::indexOfNoCase(parametros, clave, despues);
    }
    if (inicio < 0) return {};
    const qsizetype fin = parametros.indexOf(QLatin1Char(';'), inicio);
    QString valor = fin < 0 ? parametros.mid(inicio + clave.size())
                            : parametros.mid(inicio + clave.size(), fin - inicio - clave.size());
    // Only the "=" that follows the key separates it from the value: one
    // inside the value is part of it (a path "datos/x=y.db", a password "a=b").
    valor = valor.trimmed();
    if (valor.startsWith(QLatin1Char('='))) valor.remove(0, 1);
    return valor.trimmed();
}

QString NombreServidor(const QString& servidor) {
    // "pg:HOST[:PORT]" names a PostgreSQL server: the connection reads its
    // host and port from the whole text.
    if (servidor.trimmed().startsWith(QLatin1String("pg:"), Qt::CaseInsensitive)) return servidor.trimmed();
    QString s = servidor;
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    if (barra >= 0) s = s.mid(barra + 1);
    const qsizetype dosPuntos = s.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) s = s.left(dosPuntos);
    return s;
}

ResultadoInicio IniciarSesion(Sesion& sesion, const QString& parametros, QString& conexion, long cursor) {
    suite::LibUtilidades& util = sesion.utilidades();
    DB_Dll& db = sesion.db();

    // Errors of the "invalid call" kind skip their step; anything else ends the
    // routine quietly and the window goes on loading with what was done.
    const auto paso = [](auto&& f) -> bool {
        try {
            f();
            return true;
        } catch (const ado::AdoError& e) {
            return e.Number() == ado::errInvalidCall;
        } catch (const std::exception&) {
            return false;
        }
    };

    QString carpeta;
    if (!paso([&] {
            carpeta = util.NormalizarCarpeta(sesion.carpetaPrograma);
            sesion.carpetaPrograma = carpeta;
            sesion.archivoAyuda = carpeta + kArchivoAyuda;
        }))
        return ResultadoInicio::Conectado;

    const QString s = parametros.isEmpty() ? lineaDeComandos() : parametros;
    QString servidor = LeerParametro(s, QStringLiteral("@Server"));
    const QString base = LeerParametro(s, QStringLiteral("@DbName"));
    const QString usuario = LeerParametro(s, QStringLiteral("@Usuario"));
    const QString clave = LeerParametro(s, QStringLiteral("@Password"));
    // The access row of this run, when whoever created it tells us its number.
    sesion.idAcceso = LeerParametro(s, QStringLiteral("@IdAcceso")).toLong();

    if (!servidor.trimmed().isEmpty() && servidor.startsWith(QLatin1Char('#'))) {
        servidor = servidor.mid(1);
        if (conexion.isEmpty()) {
            conexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + base + QStringLiteral(";User Id=") +
                       usuario + QStringLiteral(";Password=") + clave + QStringLiteral(";");
        }
    }

    db.gUsuario = usuario;
    db.gDBName = base;
    db.gUserPassWord = clave;
    db.gServidor = NombreServidor(servidor);

    db.OpenServerADODB(servidor.trimmed().isEmpty(), cursor, conexion, true, true);
    if (!db.gOpenFlag) return ResultadoInicio::Terminar;

    if (!paso([&] { db.gCnn().SetCommandTimeout(kTiempoComando); })) return ResultadoInicio::Conectado;
    if (!paso([&] { db.gCnn().SetIsolationLevel(kAislamiento); })) return ResultadoInicio::Conectado;
    if (db.gDBName.isEmpty()) return ResultadoInicio::Conectado;
    if (!paso([&] { sesion.entorno().SetCarpetaPrograma(carpeta); })) return ResultadoInicio::Conectado;
    if (!paso([&] { db.gCnn().SetDefaultDatabase(db.gDBName); })) return ResultadoInicio::Conectado;
    if (!paso([&] {
            AjustesConsultas& c = sesion.consultas();
            c.gConnString = db.gConnString;
            c.gUsarMascarasConsultas = true;
            c.gRutaMascaraConsultas = carpeta + kArchivoConsultas;
        }))
        return ResultadoInicio::Conectado;
    if (!paso([&] {
            if (!QFile::exists(sesion.consultas().gRutaMascaraConsultas)) DefinirConsultas(sesion);
        }))
        return ResultadoInicio::Conectado;
    paso([&] { db.gCnn().SetDefaultDatabase(db.gDBName); });
    return ResultadoInicio::Conectado;
}

void DefinirConsultas(Sesion& sesion) {
    const QString archivo = sesion.consultas().gRutaMascaraConsultas;
    for (const Definicion& d : kDefiniciones) {
        MascaraConsulta m;
        m.NombreMascara = QString::fromLatin1(d.nombre).trimmed();
        m.TablaMascara = QString::fromLatin1(d.tabla);
        m.CamposMascara = QString::fromLatin1(d.campos).trimmed();
        agregarMascara(archivo, m);
    }
}
