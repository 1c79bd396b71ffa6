// Key values written as literals the engine reads back as the same value.
#include "ado/Field.h"

#include <QDateTime>
#include "support/QtPrinters.h"
#include "transmissions/LiteralClave.h"

#include <gtest/gtest.h>

namespace {

using D = DialectoLiteral;

TEST(AnnulLiteral, EachKindOfValueOnEachEngine) {
    const QDate dia(2026, 3, 5);
    const QDateTime momento(dia, QTime(14, 30, 7));
    const QDateTime conMilis(dia, QTime(14, 30, 7, 250));
    struct Caso {
        QVariant valor;
        int tipo;
        D dialecto;
        const char* literal;
    };
    const Caso casos[] = {
        // Text: quoted, inner quotes doubled; NULL for the caller's IS NULL.
        {QStringLiteral("O'Brien"), ado::adVarChar, D::SqlServer, "'O''Brien'"},
        {QStringLiteral("x'; DELETE MA_CUENTAS --"), ado::adVarWChar, D::Sqlite, "'x''; DELETE MA_CUENTAS --'"},
        {QString(""), ado::adChar, D::Oracle, "''"},
        {QVariant(), ado::adVarChar, D::Sqlite, "NULL"},
        {QStringLiteral("NULL"), ado::adVarChar, D::Sqlite, "'NULL'"},
        // Numbers: decimal with ".", no grouping; a NULL key takes no part.
        {42, ado::adInteger, D::SqlServer, "42"},
        {QVariant(qlonglong(-9000000000LL)), ado::adBigInt, D::Sqlite, "-9000000000"},
        {2.5, ado::adNumeric, D::SqlServer, "2.5"},
        {1234567.125, ado::adDouble, D::Oracle, "1234567.125"},
        {3.0, ado::adNumeric, D::Sqlite, "3"},
        {0.1, ado::adDouble, D::Sqlite, "0.1"},
        {QVariant(), ado::adInteger, D::SqlServer, ""},
        {QVariant(), ado::adDBTimeStamp, D::SqlServer, ""},
        {true, ado::adBoolean, D::SqlServer, "1"},
        {false, ado::adBoolean, D::Sqlite, "0"},
        // Dates in the form each engine reads unambiguously.
        {dia, ado::adDBTimeStamp, D::Sqlite, "'2026-03-05'"},
        {momento, ado::adDBTimeStamp, D::Sqlite, "'2026-03-05 14:30:07'"},
        {conMilis, ado::adDBTimeStamp, D::Sqlite, "'2026-03-05 14:30:07.250'"},
        {dia, ado::adDBTimeStamp, D::SqlServer, "'20260305'"},
        {momento, ado::adDate, D::SqlServer, "'20260305 14:30:07'"},
        {conMilis, ado::adDBTimeStamp, D::SqlServer, "'20260305 14:30:07.250'"},
        {dia, ado::adDBTimeStamp, D::Oracle, "'05/03/2026'"},
        {momento, ado::adDBTimeStamp, D::Oracle, "TO_DATE('20260305143007','YYYYMMDDHH24MISS')"},
        // A value the engine kept as text in a column of another type.
        {QStringLiteral("12.50"), ado::adNumeric, D::Sqlite, "12.5"},
        {QStringLiteral("mañana"), ado::adDBTimeStamp, D::Sqlite, "'mañana'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(literalClave(c.valor, c.tipo, c.dialecto), QString::fromUtf8(c.literal));
    }
}

}  // namespace
