// The key catalogue: every table the annulment walks, and the name rules.
#include "AnnulFixture.h"
#include "transmissions/AnularTransmision.h"
#include "transmissions/CamposClave.h"

namespace {

ClavesTabla esperadas(const std::vector<const char*>& nombres) {
    ClavesTabla k;
    for (size_t i = 0; i < nombres.size(); ++i) k[i] = QString::fromLatin1(nombres[i]);
    return k;
}

TEST(CamposClave, AnswersEveryTableTheAnnulmentWalks) {
    for (const prueba::ClavesEsperadas& t : prueba::catalogoEsperado()) {
        SCOPED_TRACE(t.tabla);
        EXPECT_EQ(CamposClave(QString::fromLatin1(t.tabla)), esperadas(t.claves));
    }
    // The catalogue covers the annulment's whole list; MV_APLICACION, handled
    // apart, has no keys of its own.
    for (const QString& t : tablasAnulacion()) {
        const bool listada = std::any_of(prueba::catalogoEsperado().begin(), prueba::catalogoEsperado().end(),
                                         [&](const auto& e) { return t == QLatin1String(e.tabla); });
        EXPECT_TRUE(listada || t == QLatin1String("MV_APLICACION")) << t.toStdString();
    }
    EXPECT_EQ(tablasAnulacion().size(), 33);
    EXPECT_EQ(CamposClave(QStringLiteral("MV_APLICACION")), ClavesTabla{});
}

TEST(CamposClave, NamesAndRules) {
    struct Caso {
        const char* tabla;
        std::vector<const char*> claves;
    };
    const Caso casos[] = {
        {"v_ma_precios", {"IDLISTA", "TipoLista", "IDARTICULO"}},  // letter case does not matter
        {"@ADMIN_TA_PAISES", {"CODIGO"}},
        {"@admin_V_TA_BANCOS", {"IDBANCO"}},
        {"V_TA_BANCOS", {"IDBANCO"}},           // final S dropped
        {"V_TA_CATEGORIA", {"IDCATEGORIA"}},    // no final S: kept whole
        {"v_ta_motivovta", {"IDMOTIVOVTA"}},
        {"V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"}},  // its own name, not the rule's IDCPRA_VTA
        {"V_TA_VENDEDORES", {"idvendedor"}},     // own entries before the rule
        {"V_TA_CPTE", {"CODIGO", "TALONARIO"}},
        {"V_MA_ARTICULOS", {"IDARTICULO"}},
        {"TA_CONFIGURACION", {"Clave"}},         // the exception of the TA_ rule
        {"ta_ccosto", {"CODIGO"}},
        {"MA_CUENTAS", {"codigo"}},
        {"MA_CUENTASADIC", {"CODIGO"}},
        {"MV_ASIENTOSCCOSTO", {}},
        {"MV_ASIENTOS", {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
        {"MV_ASIENTOS_X", {}},  // a whole name, not a prefix
        {"OTRA_TABLA", {}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        EXPECT_EQ(CamposClave(QString::fromLatin1(c.tabla)), esperadas(c.claves));
    }
}

TEST(CamposClave, OutputArgumentsAreEmptiedFirst) {
    QString k[8];
    for (QString& s : k) s = QStringLiteral("viejo");
    CamposClave(QStringLiteral("V_MV_CPTE"), k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
    EXPECT_EQ(k[0], QStringLiteral("TC"));
    EXPECT_EQ(k[2], QStringLiteral("IDCOMPLEMENTO"));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(k[i].isEmpty()) << i;

    CamposClave(QStringLiteral("MV_ASIENTOS"), k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
    EXPECT_EQ(k[6], QStringLiteral("[NUMERO ASIENTO]"));
    EXPECT_EQ(k[7], QStringLiteral("MES_OPERATIVO"));
}

}  // namespace
