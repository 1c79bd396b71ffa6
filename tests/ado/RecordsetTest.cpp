// Recordsets over both drivers: moves and positions, fields, values, types.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "support/QtPrinters.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <initializer_list>

namespace adotest {
namespace {

using ado::AdoError;

// Runs the call and returns the Number of any AdoError it throws, or 0 if it throws nothing. A
// test expecting an error therefore sees 0 when the call succeeds. Exceptions of other types pass
// through and fail the test.
long errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AdoError& e) {
        return e.Number();
    }
    return 0;
}

// The fixture's CLIENTES holds four rows. Ordered by ID, their IDs match their positions 1 to 4,
// so an ID read back shows where the cursor stands.
TEST_P(BothDrivers, MovesKeepEofBofCountAndPosition) {
    ado::Recordset rs;
    // A forward-only cursor is asked for, yet the MoveLast and MovePrevious calls below work,
    // because the recordset comes back static.
    rs.Open(QStringLiteral("SELECT ID FROM CLIENTES ORDER BY ID"), &cnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    // The count is known as soon as the recordset opens, before any move.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.CursorType(), ado::adOpenStatic);  // client-side cursors are static
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    // Positions start at 1, on the first row.
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    rs.MoveNext();
    rs.MoveNext();
    // Two moves from position 1 reach position 3, and the ordered ID there is 3.
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 3);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the last row the position is adPosEOF, not 5.
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosEOF);
    // At EOF, moving further and reading a field both throw errNoCurrentRecord.
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), ado::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Fields(0); }), ado::errNoCurrentRecord);

    rs.MovePrevious();  // back from EOF to the last row
    // From EOF, MovePrevious lands on the fourth row.
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 4);
    rs.MoveFirst();
    // MovePrevious from the first row sets BOF and leaves EOF clear.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosBOF);
    // Moving back again from BOF throws, just as moving on from EOF does.
    EXPECT_EQ(errorOf([&] { rs.MovePrevious(); }), ado::errNoCurrentRecord);

    // Valid positions run from 1 to RecordCount, so with four rows 2 is accepted and 5 gives
    // errArguments.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 2);
    EXPECT_EQ(errorOf([&] { rs.SetAbsolutePosition(5); }), ado::errArguments);

    // Opening an open recordset throws errObjectOpen and leaves it open, so the Close below
    // succeeds.
    EXPECT_EQ(errorOf([&] { rs.Open(QStringLiteral("SELECT 1"), &cnn); }), ado::errObjectOpen);
    rs.Close();
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    // A closed recordset reports -1 for its count.
    EXPECT_EQ(rs.RecordCount(), -1);
    // Closing twice and asking a closed recordset for Eof both throw errObjectClosed, so callers
    // should check State first.
    EXPECT_EQ(errorOf([&] { rs.Close(); }), ado::errObjectClosed);
    EXPECT_EQ(errorOf([&] { rs.Eof(); }), ado::errObjectClosed);

    // Closed, it opens again on another query.
    rs.Open(QStringLiteral("SELECT ID FROM CLIENTES WHERE ID > 100"), &cnn);
    // With no rows, BOF and EOF are both true, the count is 0 and the position is adPosUnknown.
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), ado::adPosUnknown);
    // MoveFirst on an empty recordset does not throw and stays at EOF, unlike MoveNext at EOF
    // above.
    EXPECT_NO_THROW(rs.MoveFirst());
    EXPECT_TRUE(rs.Eof());
}

// A statement that returns no rows still runs (SALDO becomes 3), but the recordset stays closed.
TEST_P(BothDrivers, AStatementWithoutRowsLeavesTheRecordsetClosed) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("UPDATE CLIENTES SET SALDO = 3 WHERE ID = 1"), &cnn);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 1")), QStringLiteral("3"));
    // A failing Open throws the mapped provider number, here hrNoSuchTable, and the recordset
    // stays closed.
    EXPECT_EQ(errorOf([&] { rs.Open(QStringLiteral("SELECT * FROM NO_EXISTE"), &cnn); }), ado::hrNoSuchTable);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
}

TEST_P(BothDrivers, FieldsAnswerByPositionAndByNameInAnyCase) {
    auto rs = cnn.Execute(QStringLiteral("SELECT ID, NOMBRE AS Nombre FROM CLIENTES WHERE ID = 2"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldCount(), 2);
    // Names are found in any case, and Name gives the spelling written in the SELECT: the alias
    // "Nombre".
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).Value().toString(), QStringLiteral("Luis"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NOMBRE")).Name(), QStringLiteral("Nombre"));
    EXPECT_EQ(rs->Fields(QStringLiteral("id")).Value().toInt(), 2);
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("Luis"));
    // An unknown name, an index equal to FieldCount and a negative index all give errItemNotFound;
    // indexes run from 0 to FieldCount - 1.
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("NO_EXISTE")); }), ado::errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->Fields(2); }), ado::errItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->FieldInfoAt(-1); }), ado::errItemNotFound);
}

// Row 3 holds empty text in CIUDAD and NULL in ALTA; row 4 holds NULL in CIUDAD, SALDO and ALTA.
TEST_P(BothDrivers, NullStaysApartFromEmptyText) {
    auto rs = cnn.Execute(QStringLiteral("SELECT ID, CIUDAD, SALDO, ALTA FROM CLIENTES WHERE ID IN (3, 4) ORDER BY ID"));
    ASSERT_NE(rs, nullptr);
    const ado::Field empty = rs->Fields(QStringLiteral("CIUDAD"));
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty.Value().isValid());
    EXPECT_EQ(empty.Value().typeId(), QMetaType::QString);
    // An empty QString compares equal to QString(), so this check alone cannot tell empty text
    // from NULL; IsNull, isValid and typeId do.
    EXPECT_EQ(empty.Value().toString(), QString());
    EXPECT_TRUE(rs->Fields(QStringLiteral("ALTA")).IsNull());
    rs->MoveNext();
    for (const char* name : {"CIUDAD", "SALDO", "ALTA"}) {
        const ado::Field f = rs->Fields(QString::fromLatin1(name));
        EXPECT_TRUE(f.IsNull()) << name;
        // NULL comes back as an invalid QVariant, whatever the column's type.
        EXPECT_FALSE(f.Value().isValid()) << name;
    }
}

TEST_P(BothDrivers, DatesAndNumbersComeBackAsSuch) {
    auto rs = cnn.Execute(QStringLiteral("SELECT ID, SALDO, ALTA, ULTIMA, NOMBRE FROM CLIENTES ORDER BY ID"));
    ASSERT_NE(rs, nullptr);
    // Each value comes in its column's class: a QDate, a QDateTime, a double, an int and a
    // QString.
    EXPECT_EQ(rs->Fields(QStringLiteral("ALTA")).Value(), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(rs->Fields(QStringLiteral("ULTIMA")).Value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))));
    EXPECT_EQ(rs->Fields(QStringLiteral("SALDO")).Value(), QVariant(10.5));
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(1));
    EXPECT_EQ(rs->Fields(QStringLiteral("NOMBRE")).Value(), QVariant(QStringLiteral("Ana")));
    rs->MoveNext();
    // A date with a time column that holds a bare date reads as midnight.
    EXPECT_EQ(rs->Fields(QStringLiteral("ULTIMA")).Value(), QVariant(QDateTime(QDate(2023, 12, 31), QTime(0, 0))));
    // A zero balance is still a double, 0.0, and not an int.
    EXPECT_EQ(rs->Fields(QStringLiteral("SALDO")).Value(), QVariant(0.0));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("SALDO")).Value(), QVariant(-2.25));
    EXPECT_EQ(rs->Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("Eva"));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("Raúl"));
}

// The column name, ADO type code and DefinedSize expected from a declared type.
struct TypeCase {
    const char* column;
    int type;
    long size;
};

// REAL gives adDouble with size 8 here, while the ODBC mapping gives adSingle with size 4 for
// "real". TEXT gives adVarWChar, while CLOB and NTEXT give adLongVarWChar. A VARCHAR with no
// length gets 255.
TEST_P(BothDrivers, FieldTypesAndSizesFollowTheDeclaredTypes) {
    cnn.Execute(QStringLiteral(
        "CREATE TABLE TIPOS (C_INTEGER INTEGER, C_INT INT, C_BIGINT BIGINT, C_SMALLINT SMALLINT, "
        "C_TINYINT TINYINT, C_REAL REAL, C_FLOAT FLOAT, C_DOUBLE DOUBLE, C_DECIMAL DECIMAL(18,2), "
        "C_NUMERIC NUMERIC(10,4), C_MONEY MONEY, C_BIT BIT, C_BOOLEAN BOOLEAN, C_DATE DATE, "
        "C_DATETIME DATETIME, C_TIMESTAMP TIMESTAMP, C_CHAR CHAR(3), C_NCHAR NCHAR(5), "
        "C_VARCHAR VARCHAR(40), C_NVARCHAR NVARCHAR(60), C_TEXT TEXT, C_CLOB CLOB, C_NTEXT NTEXT, "
        "C_BLOB BLOB, C_VARCHAR_SIN VARCHAR)"));
    // One row is inserted so the class of each value can be checked; x'0102' is a two-byte blob
    // literal.
    cnn.Execute(QStringLiteral(
        "INSERT INTO TIPOS VALUES (1, 2, 3, 4, 5, 1.5, 2.5, 3.5, 4.25, 5.125, 6.75, 1, 0, '2024-01-02', "
        "'2024-01-02 03:04:05', '2024-01-02 03:04:05', 'abc', 'abcde', 'varchar', 'nvarchar', 'text', "
        "'clob', 'ntext', x'0102', 'v')"));
    const TypeCase cases[] = {
        {"C_INTEGER", ado::adInteger, 4},     {"C_INT", ado::adInteger, 4},
        {"C_BIGINT", ado::adBigInt, 8},       {"C_SMALLINT", ado::adSmallInt, 2},
        {"C_TINYINT", ado::adUnsignedTinyInt, 1}, {"C_REAL", ado::adDouble, 8},
        {"C_FLOAT", ado::adDouble, 8},        {"C_DOUBLE", ado::adDouble, 8},
        {"C_DECIMAL", ado::adNumeric, 19},    {"C_NUMERIC", ado::adNumeric, 19},
        {"C_MONEY", ado::adCurrency, 8},      {"C_BIT", ado::adBoolean, 2},
        {"C_BOOLEAN", ado::adBoolean, 2},     {"C_DATE", ado::adDBTimeStamp, 16},
        {"C_DATETIME", ado::adDBTimeStamp, 16}, {"C_TIMESTAMP", ado::adDBTimeStamp, 16},
        {"C_CHAR", ado::adChar, 3},           {"C_NCHAR", ado::adWChar, 5},
        {"C_VARCHAR", ado::adVarChar, 40},    {"C_NVARCHAR", ado::adVarWChar, 60},
        {"C_TEXT", ado::adVarWChar, 1073741823}, {"C_CLOB", ado::adLongVarWChar, 1073741823},
        {"C_NTEXT", ado::adLongVarWChar, 1073741823}, {"C_BLOB", ado::adLongVarBinary, 1073741823},
        {"C_VARCHAR_SIN", ado::adVarChar, 255},
    };
    auto rs = cnn.Execute(QStringLiteral("SELECT * FROM TIPOS"));
    ASSERT_NE(rs, nullptr);
    // The cases follow the CREATE order, and the count must match before cases[i] is read by
    // position.
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const ado::Field f = rs->Fields(i);
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_EQ(f.Name(), QString::fromLatin1(cases[i].column));
        EXPECT_EQ(f.Type(), cases[i].type);
        EXPECT_EQ(f.DefinedSize(), cases[i].size);
    }
    // Values in the class their type gives them.
    EXPECT_EQ(rs->Fields(QStringLiteral("C_BIGINT")).Value(), QVariant(qlonglong(3)));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_TINYINT")).Value(), QVariant(5));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_DECIMAL")).Value(), QVariant(4.25));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_MONEY")).Value(), QVariant(6.75));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_BIT")).Value(), QVariant(true));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_BOOLEAN")).Value(), QVariant(false));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_TIMESTAMP")).Value(),
              QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_NTEXT")).Value(), QVariant(QStringLiteral("ntext")));
    EXPECT_EQ(rs->Fields(QStringLiteral("C_BLOB")).Value(), QVariant(QByteArray("\x01\x02", 2)));

    // Expressions have no declared type: they take the class of their value.
    auto ex = cnn.Execute(QStringLiteral("SELECT COUNT(*), 1.5, 'x', x'00', NULL, MAX(C_DATE) FROM TIPOS"));
    ASSERT_NE(ex, nullptr);
    const int expected[] = {ado::adInteger, ado::adDouble, ado::adVarWChar, ado::adLongVarBinary, ado::adVarWChar,
                            ado::adVarWChar};
    for (int i = 0; i < ex->FieldCount(); ++i) EXPECT_EQ(ex->Fields(i).Type(), expected[i]) << i;
    // COUNT over the one row comes back as the int 1.
    EXPECT_EQ(ex->Fields(0).Value(), QVariant(1));
}

}  // namespace
}  // namespace adotest
