#pragma once
// The key catalogue's answer for each table the annulment walks, written out
// once for the tests that check the annulment, its statements on the demo
// database and the demo schema against it.
#include <vector>

namespace testsupport {

struct ClavesTabla {
    const char* tabla;
    std::vector<const char*> claves;  // as the catalogue writes them, brackets and case included
};

// In the annulment's order, without MV_APLICACION (its auxiliary table is
// walked instead); MV_ASIENTOSCCOSTO has no key fields.
inline const std::vector<ClavesTabla>& catalogoClaves() {
    static const std::vector<ClavesTabla> c = {
        {"MV_ASIENTOS", {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
        {"MV_ASIENTOSCCOSTO", {}},
        {"V_MA_PRECIOS", {"IDLISTA", "TipoLista", "IDARTICULO"}},
        {"V_MA_ARTICULOS", {"IDARTICULO"}},
        {"MA_CUENTAS", {"codigo"}},
        {"MA_CUENTASADIC", {"CODIGO"}},
        {"V_TA_VENDEDORES", {"idvendedor"}},
        {"V_TA_MOTIVOCPRA", {"IDMOTIVOCPRA"}},
        {"V_TA_MOTIVOVTA", {"IDMOTIVOVTA"}},
        {"V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"}},
        {"V_TA_PERCEPCION", {"IDPERCEPCION"}},
        {"V_TA_CATEGORIA", {"IDCATEGORIA"}},
        {"TA_ESTADOS", {"CODIGO"}},
        {"V_TA_BANCOS", {"IDBANCO"}},
        {"TA_PAISES", {"CODIGO"}},
        {"TA_TIPODOCUMENTO", {"CODIGO"}},
        {"TA_COMPROBANTES", {"CODIGO"}},
        {"V_TA_CPTE", {"CODIGO", "TALONARIO"}},
        {"MV_EJERCICIOS", {"PERIODO"}},
        {"TA_CONFIGURACION", {"Clave"}},
        {"TA_CCOSTO", {"CODIGO"}},
        {"V_MV_CPTEACCIONES", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA"}},
        {"V_MV_CPTE", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
        {"V_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
        {"V_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
        {"V_MV_CPTETERCEROS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
        {"V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
        {"C_MV_CPTE", {"TC", "IDCOMPROBANTE", "CUENTA"}},
        {"C_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
        {"C_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
        {"C_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
        {"V_MV_STOCK", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
    };
    return c;
}

}  // namespace testsupport
