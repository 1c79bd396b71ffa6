#include "transmissions/CamposClave.h"

#include "suitelib/Text.h"

namespace {

// How an entry of the catalogue matches a table name.
enum class Coincide {
    Nombre,   // the whole name
    Prefijo,  // the name begins with the text
};

// What an entry answers.
enum class Claves {
    Fijas,         // the names listed
    IdDelNombre,   // "ID" + the rest of the name after the prefix, without a final "S"
};

struct Entrada {
    Coincide coincide;
    const char* texto;
    Claves claves;
    std::array<const char*, 8> nombres;
};

// In the catalogue's order: the first entry that matches answers. Entries for
// a whole name come before the prefix rule that would otherwise take it.
constexpr Entrada kCatalogo[] = {
    {Coincide::Nombre, "MV_ASIENTOS", Claves::Fijas,
     {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
    {Coincide::Nombre, "MV_EJERCICIOS", Claves::Fijas, {"PERIODO"}},
    {Coincide::Nombre, "V_MA_PRECIOS", Claves::Fijas, {"IDLISTA", "TipoLista", "IDARTICULO"}},
    {Coincide::Prefijo, "V_MA_", Claves::IdDelNombre, {}},
    {Coincide::Nombre, "MA_CUENTAS", Claves::Fijas, {"codigo"}},
    {Coincide::Nombre, "MA_CUENTASADIC", Claves::Fijas, {"CODIGO"}},
    {Coincide::Nombre, "V_TA_VENDEDORES", Claves::Fijas, {"idvendedor"}},
    {Coincide::Nombre, "V_TA_PERCEPCION", Claves::Fijas, {"IDPERCEPCION"}},
    {Coincide::Nombre, "V_TA_CPTE", Claves::Fijas, {"CODIGO", "TALONARIO"}},
    {Coincide::Nombre, "V_TA_CPRA_VTA", Claves::Fijas, {"IDCOND_CPRA_VTA"}},
    {Coincide::Prefijo, "V_TA_", Claves::IdDelNombre, {}},
    {Coincide::Nombre, "TA_CONFIGURACION", Claves::Fijas, {"Clave"}},
    {Coincide::Prefijo, "TA_", Claves::Fijas, {"CODIGO"}},
    {Coincide::Nombre, "V_MV_CPTEACCIONES", Claves::Fijas,
     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA"}},
    {Coincide::Nombre, "V_MV_CPTE", Claves::Fijas, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
    {Coincide::Nombre, "V_MV_CPTEINSUMOS", Claves::Fijas,
     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
    {Coincide::Nombre, "V_MV_CPTETAREAS", Claves::Fijas,
     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
    {Coincide::Nombre, "V_MV_CPTETERCEROS", Claves::Fijas,
     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
    {Coincide::Nombre, "V_MV_CPTE_OBSERV", Claves::Fijas, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
    {Coincide::Nombre, "C_MV_CPTE", Claves::Fijas, {"TC", "IDCOMPROBANTE", "CUENTA"}},
    {Coincide::Nombre, "C_MV_CPTEINSUMOS", Claves::Fijas, {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
    {Coincide::Nombre, "C_MV_CPTETAREAS", Claves::Fijas, {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
    {Coincide::Nombre, "C_MV_CPTE_OBSERV", Claves::Fijas, {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
    {Coincide::Nombre, "V_MV_STOCK", Claves::Fijas, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
    // Movement tables without an entry of their own have no keys
    // (MV_ASIENTOSCCOSTO): their records are found by the first column.
    {Coincide::Prefijo, "MV_", Claves::Fijas, {}},
};

bool coincide(const Entrada& e, const QString& nombre) {
    const QString texto = QString::fromLatin1(e.texto);
    return e.coincide == Coincide::Nombre ? suite::equalsNoCase(nombre, texto)
                                          : nombre.startsWith(texto, Qt::CaseInsensitive);
}

// "V_TA_BANCOS" after "V_TA_" gives "IDBANCO"; "V_TA_CATEGORIA" gives "IDCATEGORIA".
QString idDelNombre(const QString& nombre, qsizetype largoPrefijo) {
    QString resto = nombre.mid(largoPrefijo).toUpper();
    if (resto.endsWith(QLatin1Char('S'))) resto.chop(1);
    return QStringLiteral("ID") + resto;
}

}  // namespace

ClavesTabla CamposClave(const QString& tabla) {
    ClavesTabla k;
    const QString nombre = suite::replaceNoCase(tabla, QStringLiteral("@ADMIN_"), QString());
    for (const Entrada& e : kCatalogo) {
        if (!coincide(e, nombre)) continue;
        if (e.claves == Claves::IdDelNombre) {
            k[0] = idDelNombre(nombre, static_cast<qsizetype>(qstrlen(e.texto)));
        } else {
            for (size_t i = 0; i < k.size() && e.nombres[i]; ++i) k[i] = QString::fromLatin1(e.nombres[i]);
        }
        break;
    }
    return k;
}

void CamposClave(const QString& tabla, QString& k1, QString& k2, QString& k3, QString& k4, QString& k5, QString& k6,
                 QString& k7, QString& k8) {
    const ClavesTabla k = CamposClave(tabla);
    k1 = k[0];
    k2 = k[1];
    k3 = k[2];
    k4 = k[3];
    k5 = k[4];
    k6 = k[5];
    k7 = k[6];
    k8 = k[7];
}
