#pragma once
// The two schema rowsets of OpenSchema: their columns, the restriction rule,
// and how an ODBC driver's catalog functions fill them. Private to the ADO
// layer (tests read it too).
#include "ado/Field.h"
#include "ado/OdbcDiag.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace ado::detail {

using Rows = std::vector<std::vector<QVariant>>;

// TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE.
std::vector<FieldInfo> tablesRowsetFields();
// TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,
// IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH.
std::vector<FieldInfo> columnsRowsetFields();

// False when restriction `index` is given and `value` differs from it (case aside).
bool passes(const QStringList& restrictions, int index, const QVariant& value);

// SQLTables / SQLColumns on an open ODBC connection, restricted as OpenSchema is.
// False with the driver's diagnostics when the driver refuses.
bool odbcTablesRowset(void* hdbc, const QStringList& restrictions, Rows& rows, std::vector<OdbcDiag>& diags);
bool odbcColumnsRowset(void* hdbc, const QStringList& restrictions, Rows& rows, std::vector<OdbcDiag>& diags);

}  // namespace ado::detail
