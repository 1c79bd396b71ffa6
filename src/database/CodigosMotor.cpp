#include "database/CodigosMotor.h"

#include "ado/AdoError.h"
#include "suitelib/Text.h"

namespace codigos {

namespace {

constexpr long kInterbloqueo = 1205;
constexpr long kTiempoBloqueo = 1222;          // SQL Server: the lock wait ran out
constexpr long kColumnaDesconocida = 207;
constexpr long kIdentificadorOracle = 904;     // ORA-00904, invalid identifier
constexpr long kTablaDesconocida = 208;
constexpr long kTablaOracle = 942;             // ORA-00942
constexpr long kTruncado = 8152;
constexpr long kAvisoOracle = 265929;
// SQLite's result code for a full database, also in an extended code's low byte.
constexpr long kSqliteLleno = 13;
// SQL Server: no room in a filegroup (1101, 1105), the log is full (9002).
// Oracle: a segment or tablespace that cannot grow (ORA-01653, 01654, 01688, 01691).
constexpr long kNativosLleno[] = {1101, 1105, 9002, 1653, 1654, 1688, 1691};

bool estado(const ado::Error& e, const char* sqlState) { return e.SQLState == QLatin1String(sqlState); }

}  // namespace

bool esInterbloqueo(const ado::Error& e) {
    return e.NativeError == kInterbloqueo || estado(e, "40001") || estado(e, "40P01");
}

bool esTiempoAgotado(const ado::Error& e) {
    return e.Number == ado::hrTimeout || e.NativeError == kTiempoBloqueo || estado(e, "HYT00") ||
           estado(e, "HYT01") || estado(e, "57014") || estado(e, "55P03");
}

bool esColumnaDesconocida(const ado::Error& e) {
    return e.NativeError == kColumnaDesconocida || e.NativeError == kIdentificadorOracle || estado(e, "42S22") ||
           estado(e, "42703");
}

bool esTablaInexistente(const ado::Error& e) {
    return e.Number == ado::hrNoSuchTable || e.NativeError == kTablaDesconocida || e.NativeError == kTablaOracle ||
           estado(e, "42S02") || estado(e, "42P01");
}

bool esDiscoLleno(const ado::Error& e) {
    if (e.Source == QLatin1String("SQLite") && (e.NativeError & 0xff) == kSqliteLleno) return true;
    for (long n : kNativosLleno)
        if (e.NativeError == n) return true;
    // PostgreSQL's SQLSTATE for a full disk; SQLite's words through any driver.
    return estado(e, "53100") || suite::containsNoCase(e.Description, QStringLiteral("database or disk is full"));
}

bool esTruncado(const ado::Error& e) { return e.NativeError == kTruncado; }

bool esAvisoOracle(const ado::Error& e) { return e.Number == kAvisoOracle; }

}  // namespace codigos
