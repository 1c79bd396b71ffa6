#include "AdoFixture.h"

namespace adotest {

std::string roadName(const ::testing::TestParamInfo<Road>& info) {
    return info.param == Road::Qsqlite ? "QSQLITE" : "ODBC";
}

void BothDrivers::SetUp() {
    db.exec({
        QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(40) NOT NULL, "
                       "CIUDAD NVARCHAR(30), SALDO MONEY, ALTA DATE, ULTIMA DATETIME)"),
        QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 'Lima', 10.5, '2024-03-05', '2024-03-05 10:20:30')"),
        QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Luis', 'Quito', 0, '2023-12-31', '2023-12-31')"),
        QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Eva', '', -2.25, NULL, NULL)"),
        QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'Raúl', NULL, NULL, NULL, NULL)"),
    });
    cnn.SetCursorLocation(ado::adUseClient);
    cnn.Open(connectionString());
}

INSTANTIATE_TEST_SUITE_P(Drivers, BothDrivers, ::testing::Values(Road::Qsqlite, Road::Odbc), roadName);

}  // namespace adotest
