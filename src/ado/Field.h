#pragma once
// One column of a recordset's current row: name, ADO type code, declared size
// and value. A NULL is an invalid QVariant; empty text is a valid empty QString.
#include <QString>
#include <QVariant>

namespace ado {

// ADO DataTypeEnum codes the suite reads.
enum DataType : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
    adDate = 7, adBSTR = 8, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16,
    adUnsignedTinyInt = 17, adUnsignedSmallInt = 18, adUnsignedInt = 19, adBigInt = 20,
    adUnsignedBigInt = 21, adFileTime = 64, adGUID = 72, adBinary = 128, adChar = 129,
    adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135,
    adDBFileTime = 137, adVarNumeric = 139, adVarChar = 200, adLongVarChar = 201,
    adVarWChar = 202, adLongVarWChar = 203, adVarBinary = 204, adLongVarBinary = 205,
};

struct FieldInfo {
    QString name;
    int type = adVarWChar;
    long definedSize = 0;
};

class Field {
public:
    Field(const FieldInfo* info, const QVariant* value) : info_(info), value_(value) {}

    const QString& Name() const { return info_->name; }
    int Type() const { return info_->type; }
    long DefinedSize() const { return info_->definedSize; }
    // Dates come back as QDate/QDateTime, numbers as numbers, text as QString.
    const QVariant& Value() const { return *value_; }
    bool IsNull() const { return !value_->isValid() || value_->isNull(); }

private:
    const FieldInfo* info_;
    const QVariant* value_;
};

}  // namespace ado
